// Host values as the property panel shows them. A value comes in the browser's JSON form: null
// for nil, else an object with one member named after the host type ({"String": "text"},
// {"Integer": 5}, {"MemoryBlock": "00ff"}, {"Array": [...]}, {"Dictionary": [[key, value], ...]},
// {"Wrapper": "CFObjectKZR"}, ...). Each value shows its host type; dictionaries (their members
// sorted by key) and arrays open and close, those of up to 16 members open at first; data shows
// as hex, with its text when it is a run of strings.
"use strict";

const OPEN_MEMBERS = 16;

// The host type of a value: "nil", or the name of its one member.
function hostTypeOf(value) {
  if (value === null || typeof value !== "object") return "nil";
  const keys = Object.keys(value);
  return keys.length === 1 ? keys[0] : "?";
}

function contentOf(value) {
  return value === null || typeof value !== "object" ? null : value[hostTypeOf(value)];
}

// The text of a value that is no container, as the panel shows it and the search reads it (as
// the browser's text form gives a scalar's own text): a String's text, a number, Yes or No, a
// Date's text, data as hex (or as "a","b" when it is a run of printable NUL-ended strings), a
// FolderItem's path, a wrapper's class name, nil as "nil".
function scalarText(value) {
  const type = hostTypeOf(value);
  const content = contentOf(value);
  if (type === "nil") return "nil";
  if (type === "Boolean") return content ? "Yes" : "No";
  if (type === "Double") return typeof content === "number" ? doubleText(content) : String(content);
  if (type === "MemoryBlock") return stringRunText(String(content)) ?? String(content);
  if (type === "?") return JSON.stringify(value, (key, item) => (typeof item === "bigint" ? item.toString() : item));
  return String(content);
}

// A double as the shortest text that reads back as it, in fixed or in scientific notation
// ("1e-05": two exponent digits at least), whichever is shorter, fixed where they tie.
function doubleText(number) {
  const [mantissa, exponentText] = number.toExponential().split("e");
  const exponent = Number(exponentText);
  const scientific = mantissa + "e" + (exponent < 0 ? "-" : "+") + String(Math.abs(exponent)).padStart(2, "0");
  const digits = mantissa.replace("-", "").replace(".", "");
  const sign = number < 0 ? "-" : "";
  let fixed;
  if (exponent < 0) fixed = sign + "0." + "0".repeat(-exponent - 1) + digits;
  else if (digits.length > exponent + 1) fixed = sign + digits.slice(0, exponent + 1) + "." + digits.slice(exponent + 1);
  else fixed = sign + digits + "0".repeat(exponent + 1 - digits.length);
  return fixed.length <= scientific.length ? fixed : scientific;
}

// Data that is one or more printable strings, each ended by a NUL, as "a","b"; else null.
function stringRunText(hex) {
  const bytes = [];
  for (let at = 0; at + 1 < hex.length; at += 2) bytes.push(parseInt(hex.slice(at, at + 2), 16));
  if (!bytes.length || bytes[bytes.length - 1] !== 0) return null;
  let text = "\"";
  for (let at = 0; at < bytes.length; ++at) {
    const byte = bytes[at];
    if (byte === 0 && (at === 0 || bytes[at - 1] === 0)) return null;
    if (byte !== 0 && (byte < 0x20 || byte >= 0x7f)) return null;
    if (at + 1 < bytes.length) text += byte === 0 ? "\",\"" : String.fromCharCode(byte);
  }
  return text + "\"";
}

// The text of a Dictionary key: a String key's text, else its value's text.
function keyText(key) {
  return hostTypeOf(key) === "String" ? String(contentOf(key)) : scalarText(key);
}

function isContainer(value) {
  const type = hostTypeOf(value);
  return (type === "Array" || type === "Dictionary") && Array.isArray(contentOf(value));
}

// The members of a container as [key text, value] pairs: a Dictionary's sorted by key, an
// Array's numbered from 0.
function membersOf(value) {
  const content = contentOf(value);
  if (hostTypeOf(value) === "Array") return content.map((element, position) => [String(position), element]);
  const members = content.filter((pair) => Array.isArray(pair) && pair.length === 2).map(([key, item]) => [keyText(key), item]);
  return members.sort((a, b) => compareCodePoints(a[0], b[0]));
}

// Orders texts by code point, as their UTF-8 bytes sort (UTF-16 units alone put the characters
// above U+FFFF before those from U+E000 to U+FFFF).
function compareCodePoints(a, b) {
  const rank = (unit) => (unit >= 0xd800 && unit <= 0xdfff ? unit + 0x2000 : unit >= 0xe000 ? unit - 0x800 : unit);
  for (let at = 0; at < a.length && at < b.length; ++at) {
    const difference = rank(a.charCodeAt(at)) - rank(b.charCodeAt(at));
    if (difference) return difference;
  }
  return a.length - b.length;
}

// The list of a container's members, each an item of key, type and value.
function memberList(value, marks) {
  const list = el("ul", "members");
  const isArray = hostTypeOf(value) === "Array";
  for (const [key, item] of membersOf(value)) list.append(memberItem(key, item, marks, isArray));
  return list;
}

// A list of one member, for a value that is shown on its own.
function memberListOfOne(key, value, marks) {
  const list = el("ul", "members");
  list.append(memberItem(key, value, marks, false));
  return list;
}

// One member: its key, its host type and its value; a container as a list that opens and closes.
function memberItem(key, value, marks, isElement) {
  const item = el("li", "member");
  const keyElement = el("span", isElement ? "key element" : "key");
  setHighlightedText(keyElement, key, isElement ? "" : marks.needle, marks.matchCase);
  const type = el("span", "type", hostTypeOf(value));
  if (!isContainer(value)) {
    item.append(keyElement, type, scalarElement(value, marks));
    return item;
  }
  const size = contentOf(value).length;
  const details = el("details");
  details.open = marks.openAll || size <= OPEN_MEMBERS;
  const summary = el("summary");
  const count = hostTypeOf(value) === "Array" ? counted(size, "element", "elements") : counted(size, "member", "members");
  summary.append(keyElement, type, el("span", "size", count));
  details.append(summary, memberList(value, marks));
  item.append(details);
  return item;
}

// A value that is no container; data shows its hex, and its text when it is a run of strings.
function scalarElement(value, marks) {
  const type = hostTypeOf(value);
  const element = el("span", "value " + type.toLowerCase());
  if (type !== "MemoryBlock") {
    setHighlightedText(element, scalarText(value), marks.needle, marks.matchCase);
    return element;
  }
  const hex = String(contentOf(value));
  const text = stringRunText(hex);
  const hexElement = el("code", "hex");
  setHighlightedText(hexElement, hex, text === null ? marks.needle : "", marks.matchCase);
  element.append(hexElement);
  if (text !== null) {
    const shown = el("span", "text");
    setHighlightedText(shown, text, marks.needle, marks.matchCase);
    element.append(shown);
  }
  return element;
}

// Whether a value holds `needle` at any depth: in a scalar's text or a Dictionary key's text.
function valueHolds(value, needle, matchCase) {
  if (!isContainer(value)) return contains(scalarText(value), needle, matchCase);
  const isArray = hostTypeOf(value) === "Array";
  return contentOf(value).some((member) => {
    if (isArray) return valueHolds(member, needle, matchCase);
    if (!Array.isArray(member) || member.length !== 2) return false;
    return contains(keyText(member[0]), needle, matchCase) || valueHolds(member[1], needle, matchCase);
  });
}

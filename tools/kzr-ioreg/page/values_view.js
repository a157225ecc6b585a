// Host values as the property panel shows them. A value comes in the browser's JSON form: null
// for nil, else an object with one member named after the host type ({"String": "text"},
// {"Integer": 5}, {"MemoryBlock": "00ff"}, {"Array": [...]}, {"Dictionary": [[key, value], ...]},
// {"Wrapper": "CFObjectKZR"}, ...). Each value shows its host type; dictionaries (their members
// sorted by key) and arrays open and close; data shows as hex, with its text when it is text.
"use strict";

// The host type of a value: "nil", or the name of its one member.
function hostTypeOf(value) {
  if (value === null || typeof value !== "object") return "nil";
  const keys = Object.keys(value);
  return keys.length === 1 ? keys[0] : "?";
}

function contentOf(value) {
  return value === null || typeof value !== "object" ? null : value[hostTypeOf(value)];
}

// The text of a value that is no container, as the panel shows it and the search reads it.
function scalarText(value) {
  const type = hostTypeOf(value);
  const content = contentOf(value);
  if (type === "nil") return "nil";
  if (type === "MemoryBlock") return groupedHex(String(content));
  if (type === "?") return JSON.stringify(value, (key, item) => (typeof item === "bigint" ? item.toString() : item));
  return String(content);
}

// Hex in groups of four bytes, as ioreg writes data.
function groupedHex(hex) {
  return hex.replace(/(.{8})(?=.)/g, "$1 ");
}

// The data's text when every byte before its trailing zeros is printable ASCII; else null.
function dataText(hex) {
  let text = "";
  for (let at = 0; at + 1 < hex.length; at += 2) text += String.fromCharCode(parseInt(hex.slice(at, at + 2), 16));
  text = text.replace(/\0+$/, "");
  return text && /^[\x20-\x7e\t\n\r]*$/.test(text) ? text : null;
}

// The text of a Dictionary key: a String key's text, else its value's text.
function keyText(key) {
  return hostTypeOf(key) === "String" ? String(contentOf(key)) : scalarText(key);
}

// The members of a container as [key text, value] pairs: a Dictionary's sorted by key, an
// Array's numbered from 0.
function membersOf(value) {
  const content = contentOf(value);
  if (!Array.isArray(content)) return [];
  if (hostTypeOf(value) === "Array") return content.map((element, position) => [String(position), element]);
  const members = content.filter((pair) => Array.isArray(pair) && pair.length === 2).map(([key, item]) => [keyText(key), item]);
  return members.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
}

function isContainer(value) {
  const type = hostTypeOf(value);
  return (type === "Array" || type === "Dictionary") && Array.isArray(contentOf(value));
}

// The list of a container's members, each an item of key, type and value.
function memberList(value, marks) {
  const list = el("ul", "members");
  for (const [key, item] of membersOf(value)) list.append(memberItem(key, item, marks, hostTypeOf(value) === "Array"));
  return list;
}

// One member: its key, its host type and its value; a container as a list that opens and closes.
function memberItem(key, value, marks, isElement) {
  const item = el("li", "member");
  const keyElement = el("span", isElement ? "key element" : "key");
  setHighlightedText(keyElement, key, marks.needle, marks.matchCase);
  const type = el("span", "type", hostTypeOf(value));
  if (!isContainer(value)) {
    item.append(keyElement, type, scalarElement(value, marks));
    return item;
  }
  const details = el("details");
  details.open = marks.openAll || contentOf(value).length <= 16;
  const summary = el("summary");
  const size = contentOf(value).length;
  summary.append(keyElement, type, el("span", "size", hostTypeOf(value) === "Array" ? counted(size, "element", "elements") : counted(size, "member", "members")));
  details.append(summary, memberList(value, marks));
  item.append(details);
  return item;
}

// A value that is no container.
function scalarElement(value, marks) {
  const type = hostTypeOf(value);
  const element = el("span", "value " + type.toLowerCase());
  if (type !== "MemoryBlock") {
    setHighlightedText(element, scalarText(value), marks.needle, marks.matchCase);
    return element;
  }
  const hex = el("code", "hex");
  setHighlightedText(hex, scalarText(value), marks.needle, marks.matchCase);
  element.append(hex);
  const text = dataText(String(contentOf(value)));
  if (text !== null) {
    const shown = el("span", "text");
    setHighlightedText(shown, text, marks.needle, marks.matchCase);
    element.append(shown);
  }
  return element;
}

// The page's URL fragment names the selected entry by its path, "#IOService:/PCI0@0/GFX0", so
// that a link to the page with a path opens at that entry. Where several entries of a plane share
// a path (siblings of one name without a location; the root and the platform, both "PLANE:/"),
// the first is named by the path alone and the others add "#2", "#3", ... in document order.
"use strict";

// Percent-escapes what a fragment must not hold, keeping a path's "/", ":", "@" and ",".
function encodeFragmentText(text) {
  return encodeURIComponent(text).replace(/%2F/g, "/").replace(/%3A/g, ":").replace(/%40/g, "@").replace(/%2C/g, ",");
}

function decodeFragmentText(text) {
  try {
    return decodeURIComponent(text);
  } catch (error) {
    return text;
  }
}

// The fragment (with its "#") that names entry `index` of `plane`; "" for an entry without a path.
function fragmentFor(plane, index) {
  const node = plane.nodes[index];
  if (!node || typeof node.path !== "string") return "";
  const position = plane.entriesAt(node.path).indexOf(index);
  return "#" + encodeFragmentText(node.path) + (position > 0 ? "#" + (position + 1) : "");
}

// The plane and entry that a fragment (without its "#") names, or null.
function entryForFragment(registry, fragment) {
  const whole = decodeFragmentText(fragment);
  const numbered = /^(.*)#([1-9][0-9]*)$/.exec(fragment);
  for (const plane of registry.planes) {
    if (!whole.startsWith(plane.name + ":")) continue;
    const exact = plane.entriesAt(whole);
    if (exact.length) return {plane, index: exact[0]};
    if (!numbered) continue;
    const index = plane.entriesAt(decodeFragmentText(numbered[1]))[Number(numbered[2]) - 1];
    if (index !== undefined) return {plane, index};
  }
  return null;
}

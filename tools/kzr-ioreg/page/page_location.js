// The page's URL fragment names the selected entry by its path, "#IOService:/PCI0@0/GFX0", so
// that a link to the page with a path opens at that entry. Where several entries of a plane share
// a path (siblings of one name without a location), the first is named by the path alone and the
// others add "#2", "#3", ... in document order; "PLANE:/" is the platform, as `show` and I/O Kit
// take it, and the root, whose path is the same, is "PLANE:/#2".
// A link may also name an entry as `kzr-ioreg show` takes paths: each component the Name of a
// child, or Name@location where the child's path shows a location ("IODeviceTree:/cpus/CPU3").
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

// The entries of `plane` with the path, in the order their fragments number them: the root (entry
// 0) after the platform that shares its path.
function entriesNamed(plane, path) {
  const entries = plane.entriesAt(path);
  return entries[0] === 0 ? entries.slice(1).concat(0) : entries;
}

// The fragment (with its "#") that names entry `index` of `plane`; "" for an entry without a path.
function fragmentFor(plane, index) {
  const node = plane.nodes[index];
  if (!node || typeof node.path !== "string") return "";
  const position = entriesNamed(plane, node.path).indexOf(index);
  return "#" + encodeFragmentText(node.path) + (position > 0 ? "#" + (position + 1) : "");
}

// The plane and entry that a fragment (without its "#") names, or null.
function entryForFragment(registry, fragment) {
  const whole = decodeFragmentText(fragment);
  const numbered = /^(.*)#([1-9][0-9]*)$/.exec(fragment);
  for (const plane of registry.planes) {
    if (!whole.startsWith(plane.name + ":")) continue;
    const exact = entriesNamed(plane, whole);
    if (exact.length) return {plane, index: exact[0]};
    const counted = numbered ? entriesNamed(plane, decodeFragmentText(numbered[1]))[Number(numbered[2]) - 1] : undefined;
    const index = counted !== undefined ? counted : entryByComponents(plane, whole.slice(plane.name.length + 1));
    if (index >= 0) return {plane, index};
  }
  return null;
}

// Whether entry `index` is the one `component` names: by its Name, or Name@location as the last
// component of its path.
function componentNames(plane, index, component) {
  const node = plane.nodes[index];
  if (!node || typeof node.name !== "string") return false;
  if (node.name === component) return true;
  if (!component.startsWith(node.name + "@") || typeof node.path !== "string") return false;
  return node.path.endsWith("/" + component) || node.path.endsWith(":" + component);
}

// The entry that a path below the plane's name ("/a/b@1") names component by component, or -1.
// The first component is sought below the root's first child (where a plane's paths start), then
// among the root's other children; the first child that matches wins.
function entryByComponents(plane, path) {
  const components = path.split("/").filter((component) => component !== "");
  let at = 0;
  for (const [position, component] of components.entries()) {
    const rootChildren = plane.children[0] || [];
    const candidates = position > 0 ? plane.children[at] || [] : (plane.children[rootChildren[0]] || []).concat(rootChildren.slice(1));
    const found = candidates.find((index) => componentNames(plane, index, component));
    if (found === undefined) return -1;
    at = found;
  }
  return at;
}

// The page's URL fragment names the selected entry by its path, "#IOService:/PCI0@0/GFX0", so
// that a link to the page with a path opens at that entry. Where several entries of a plane share
// a path (siblings of one name without a location), the first is named by the path alone and the
// others add "#2", "#3", ... in document order; "PLANE:/" is the platform, as `show` and I/O Kit
// take it, and the root, whose path is the same, is "PLANE:/#2".
// A link may also name an entry as `kzr-ioreg show` takes paths: each component what the child's
// path adds to its parent's, or its Name without the @location ("IODeviceTree:/cpus/CPU3").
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

// The components that name entry `index` below its parent (whose path is `parentPath`), as
// `kzr-ioreg show` takes them: what its path adds to its parent's ("Name@location", a name that
// holds "/", a name I/O Kit cut in Name but not in the path), and its Name where that is
// Name@location; none for an entry reached through a parent other than its first.
function componentsOf(plane, index, parentPath) {
  const node = plane.nodes[index];
  if (!node || typeof node.path !== "string") return [];
  const start = parentPath.endsWith("/") ? parentPath.length : parentPath.length + 1;
  if (!node.path.startsWith(parentPath) || node.path.length < start || (start > parentPath.length && node.path[parentPath.length] !== "/")) return [];
  const component = node.path.slice(start);
  const name = typeof node.name === "string" ? node.name : "";
  return component.startsWith(name + "@") ? [component, name] : [component];
}

// The entry that the rest of a path (from `at`) names among `candidates` and below them, going
// back to the next candidate where nothing below one fits; -1 for none.
function entryAmong(plane, rest, at, candidates, parentPath) {
  for (const index of candidates) {
    for (const form of componentsOf(plane, index, parentPath)) {
      const end = at + form.length;
      if (!rest.startsWith(form, at) || (end < rest.length && rest[end] !== "/")) continue;
      const next = end < rest.length ? end + 1 : end;
      if (next >= rest.length) return index;
      const found = entryAmong(plane, rest, next, plane.children[index] || [], plane.nodes[index].path);
      if (found >= 0) return found;
    }
  }
  return -1;
}

// The entry that a path below the plane's name ("/a/b@1") names as `show` walks it, or -1. The
// first component is sought below the root's first child (where a plane's paths start), then
// among the root's other children.
function entryByComponents(plane, path) {
  const rest = path.replace(/^\/+/, "").replace(/\/+$/, "");
  const rootChildren = plane.children[0] || [];
  if (!rest) return rootChildren.length ? rootChildren[0] : 0;
  const top = plane.nodes[0] && typeof plane.nodes[0].path === "string" ? plane.nodes[0].path : plane.name + ":/";
  const below = entryAmong(plane, rest, 0, plane.children[rootChildren[0]] || [], top);
  return below >= 0 ? below : entryAmong(plane, rest, 0, rootChildren.slice(1), top);
}

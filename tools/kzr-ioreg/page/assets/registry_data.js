// The registry data that the page carries in its "registry-data" element: parsed once, and each
// plane's tree flattened into arrays indexed by entry number, in document order (an entry before
// its children, children in the order the plane gives them).
"use strict";

// Integers beyond 2^53 (an Int64 may hold any 64-bit value) are read exactly, as BigInt; the
// slower way of parsing is taken only when the text holds a number that long.
function parseRegistryData(text) {
  if (!/[:,[]-?\d{16,}[,\]}]/.test(text)) return JSON.parse(text);
  return JSON.parse(text, (key, value, context) => {
    if (typeof value !== "number" || Number.isSafeInteger(value) || !context) return value;
    return /^-?\d+$/.test(context.source) ? BigInt(context.source) : value;
  });
}

// One plane: `nodes[i]` is entry i as the data gives it (null for a nil child), `parent[i]` its
// parent's number (-1 for the root), `depth[i]` its level (0 for the root) and `children[i]`
// the numbers of its children (null for none).
class Plane {
  constructor(name, root) {
    this.name = name;
    this.nodes = [];
    this.parent = [];
    this.depth = [];
    this.children = [];
    this.byPath = null;
    this.flatten(root);
  }

  flatten(root) {
    const stack = [[root, -1, 0]];
    while (stack.length) {
      const [node, parent, depth] = stack.pop();
      const index = this.nodes.length;
      this.nodes.push(node);
      this.parent.push(parent);
      this.depth.push(depth);
      this.children.push(null);
      if (parent >= 0) this.children[parent].push(index);
      const kids = node && Array.isArray(node.children) ? node.children : [];
      if (kids.length) this.children[index] = [];
      for (let i = kids.length - 1; i >= 0; --i) stack.push([kids[i], index, depth + 1]);
    }
  }

  // The numbers of the entries whose path is `path`, in document order (built on first use).
  entriesAt(path) {
    if (!this.byPath) {
      this.byPath = new Map();
      this.nodes.forEach((node, index) => {
        if (!node || typeof node.path !== "string") return;
        const list = this.byPath.get(node.path);
        if (list) list.push(index);
        else this.byPath.set(node.path, [index]);
      });
    }
    return this.byPath.get(path) || [];
  }

  // The entry's ancestors, the root first.
  ancestorsOf(index) {
    const chain = [];
    for (let at = this.parent[index]; at >= 0; at = this.parent[at]) chain.push(at);
    return chain.reverse();
  }
}

// The whole page's registry: its title, its planes, the property lists their entries refer to by
// number (each list once), the drives' statistics ({"counters": key texts, "drives": [...]}) and
// the accelerator's PerformanceStatistics.
class RegistryData {
  constructor(data) {
    this.title = typeof data.title === "string" ? data.title : "";
    this.planes = (Array.isArray(data.planes) ? data.planes : []).map((plane) => new Plane(String(plane.name), plane.root));
    this.propertyLists = Array.isArray(data.properties) ? data.properties : [];
    const drives = data.drives && typeof data.drives === "object" ? data.drives : {};
    this.drives = {counters: Array.isArray(drives.counters) ? drives.counters.map(String) : [],
                   drives: Array.isArray(drives.drives) ? drives.drives.filter((drive) => drive && typeof drive === "object") : []};
    this.gpu = Array.isArray(data.gpu) ? data.gpu.filter((accelerator) => accelerator && typeof accelerator === "object") : [];
  }

  // The number of an entry's property list, or -1 when it has none.
  static listNumberOf(node) {
    return node && Number.isInteger(node.properties) ? node.properties : -1;
  }

  // An entry's Properties in the JSON value form (null for nil).
  propertiesOf(node) {
    const number = RegistryData.listNumberOf(node);
    return number >= 0 && number < this.propertyLists.length ? this.propertyLists[number] : null;
  }

  planeNamed(name) {
    return this.planes.find((plane) => plane.name === name) || null;
  }

  static read() {
    return new RegistryData(parseRegistryData(document.getElementById("registry-data").textContent));
  }
}

// The panel of the selected entry: its name, its path (with a button that copies it), its class,
// counters and DataCount as host code reads them from the node, and its Properties as host code
// receives them.
"use strict";

const NODE_COUNTERS = [
  ["Busy", "busy"],
  ["RetainCount", "retainCount"],
  ["ChildCount", "childCount"],
  ["ParentCount", "parentCount"],
  ["DataCount", "dataCount"],
];

class DetailsView {
  constructor(container, registry) {
    this.container = container;
    this.registry = registry;
  }

  clear() {
    this.container.textContent = "";
  }

  // Shows entry `node` (null for a nil child) with the search's marks.
  show(node, marks) {
    this.clear();
    if (!node) {
      this.container.append(el("p", "empty", "This child is nil: the node could not be made."));
      return;
    }
    this.container.append(el("h2", "entry-name", node.name === null ? "(nil)" : String(node.name)));
    this.container.append(this.pathLine(node.path));
    this.container.append(this.memberTable(node));
    this.container.append(this.propertySection(this.registry.propertiesOf(node), marks));
  }

  // The entry's Properties: a Dictionary's members, or the one value host code gets instead.
  propertySection(properties, marks) {
    const section = el("section", "properties");
    section.append(el("h3", "", "Properties"));
    const isDictionary = hostTypeOf(properties) === "Dictionary" && isContainer(properties);
    section.append(isDictionary ? memberList(properties, marks) : memberListOfOne("Properties", properties, marks));
    return section;
  }

  pathLine(path) {
    const line = el("div", "entry-path");
    const text = el("code", "path", path === null ? "(nil)" : String(path));
    const button = el("button", "copy", "Copy");
    button.type = "button";
    button.title = "Copy the path";
    button.addEventListener("click", () => copyText(text));
    line.append(text, button);
    return line;
  }

  // The node's members: IOClass and the counters, as show lists them.
  memberTable(node) {
    const table = el("dl", "node-members");
    const add = (name, value) => table.append(el("dt", "", name), el("dd", "", value));
    add("IOClass", node.class === null ? "(nil)" : String(node.class));
    for (const [name, key] of NODE_COUNTERS) add(name, String(node[key]));
    return table;
  }
}

// Copies the element's text to the clipboard; where the page may not use the clipboard, selects
// the text so that the usual copy key copies it.
function copyText(element) {
  copyPlainText(element.textContent, element);
}

// Copies `text` to the clipboard; where the page may not use the clipboard, selects `element`.
function copyPlainText(text, element) {
  const select = () => {
    const range = document.createRange();
    range.selectNodeContents(element);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  };
  if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(select);
  else select();
}

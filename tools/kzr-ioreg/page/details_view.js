// The panel of the selected entry: its name, its path (with a button that copies it), its class
// and counters as host code reads them from the node, and its properties.
"use strict";

const NODE_COUNTERS = [
  ["Busy", "busy"],
  ["RetainCount", "retainCount"],
  ["ChildCount", "childCount"],
  ["ParentCount", "parentCount"],
];

class DetailsView {
  constructor(container) {
    this.container = container;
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
  const select = () => {
    const range = document.createRange();
    range.selectNodeContents(element);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  };
  if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(element.textContent).catch(select);
  else select();
}

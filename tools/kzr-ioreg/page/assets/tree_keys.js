// The tree's keyboard, as tree views have it: Up and Down go to the item above and below,
// Right expands a collapsed entry or goes to its first child, Left collapses an expanded entry
// or goes to its parent, Enter expands or collapses (on a "more" item: makes the next children),
// Home and End go to the first and the last item shown. Moving selects.
"use strict";

class TreeKeys {
  constructor(tree) {
    this.tree = tree;
    tree.container.addEventListener("keydown", (event) => this.pressed(event));
  }

  pressed(event) {
    const item = event.target.closest(".item");
    if (!item || event.altKey || event.ctrlKey || event.metaKey) return;
    const action = this.actions()[event.key];
    if (!action) return;
    event.preventDefault();
    action(item);
  }

  actions() {
    return {
      ArrowDown: (item) => this.go(this.below(item)),
      ArrowUp: (item) => this.go(this.above(item)),
      ArrowRight: (item) => this.right(item),
      ArrowLeft: (item) => this.left(item),
      Enter: (item) => this.enter(item),
      Home: () => this.go(this.tree.container.querySelector(".item")),
      End: () => this.go(this.lastShownIn(this.tree.container.lastElementChild)),
    };
  }

  go(item) {
    if (!item) return;
    if (item.dataset.more !== undefined) return item.focus();
    this.tree.select(TreeView.indexOf(item));
  }

  right(item) {
    const index = TreeView.indexOf(item);
    if (index < 0 || !this.tree.plane.children[index]) return;
    if (!this.tree.isExpanded(index)) return this.tree.expand(index);
    this.go(this.tree.groupOf(index).firstElementChild);
  }

  left(item) {
    const index = TreeView.indexOf(item);
    if (index >= 0 && this.tree.isExpanded(index)) return this.tree.collapse(index);
    this.go(this.parentItem(item));
  }

  enter(item) {
    if (item.dataset.more !== undefined) return this.tree.showMore(item);
    const index = TreeView.indexOf(item);
    this.tree.toggle(index);
    this.tree.select(index);
  }

  // The item whose group holds `item`, or null for the root.
  parentItem(item) {
    const group = item.parentElement;
    return group && group.classList.contains("group") ? group.parentElement : null;
  }

  // The open group of an item, when it shows children.
  openGroup(item) {
    const group = item.querySelector(":scope > .group");
    return group && !group.hidden && group.firstElementChild ? group : null;
  }

  below(item) {
    const group = this.openGroup(item);
    if (group) return group.firstElementChild;
    for (let at = item; at; at = this.parentItem(at)) {
      if (at.nextElementSibling) return at.nextElementSibling;
    }
    return null;
  }

  above(item) {
    const previous = item.previousElementSibling;
    return previous ? this.lastShownIn(previous) : this.parentItem(item);
  }

  // The last item shown at or below `item`.
  lastShownIn(item) {
    let last = item;
    for (let group = last && this.openGroup(last); group; group = this.openGroup(last)) last = group.lastElementChild;
    return last;
  }
}

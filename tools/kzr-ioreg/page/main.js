// The page as a whole: reads the data, fills the plane switcher, shows the plane that the URL
// fragment names (else IOService, else the first) and keeps the fragment on the selected entry.
// When the page is ready, the root element's data-state is "ready" ("error" when it could not
// show the data).
"use strict";

class RegistryPage {
  constructor(registry) {
    this.registry = registry;
    this.plane = null;
    this.switcher = document.getElementById("plane-switcher");
    this.details = new DetailsView(document.getElementById("details"), registry);
    this.tree = new TreeView(document.getElementById("tree"), (index) => this.selected(index));
    this.keys = new TreeKeys(this.tree);
    this.search = new Search(this);
  }

  start() {
    document.getElementById("page-title").textContent = this.registry.title;
    document.title = "I/O Registry: " + this.registry.title;
    for (const plane of this.registry.planes) this.switcher.append(el("option", "", plane.name));
    this.switcher.addEventListener("change", () => this.switchPlane(this.registry.planeNamed(this.switcher.value)));
    window.addEventListener("hashchange", () => this.followFragment());
    document.addEventListener("keydown", (event) => this.escapePressed(event));
    if (!this.followFragment()) this.showPlane(this.registry.planeNamed("IOService") || this.registry.planes[0] || null);
  }

  // Shows a plane from its root, nothing selected.
  showPlane(plane) {
    this.plane = plane;
    this.details.clear();
    if (!plane) return this.details.container.append(el("p", "empty", "This registry has no entries."));
    this.details.container.append(el("p", "empty", "Select an entry to see its members and properties."));
    this.switcher.value = plane.name;
    this.tree.show(plane);
    if (this.search.active) this.search.start();
  }

  // The switcher's choice: the plane from its root, the root selected.
  switchPlane(plane) {
    this.showPlane(plane);
    if (plane && plane.nodes.length) this.tree.select(0, false);
  }

  // Selects the entry that the URL fragment names; false when it names none.
  followFragment() {
    const target = entryForFragment(this.registry, location.hash.slice(1));
    if (!target) return false;
    if (target.plane !== this.plane) this.showPlane(target.plane);
    this.tree.select(target.index, true, "center");
    return true;
  }

  selected(index) {
    this.refreshDetails();
    const fragment = fragmentFor(this.plane, index);
    if (fragment && fragment !== location.hash) history.replaceState(null, "", fragment);
  }

  refreshDetails() {
    const index = this.tree.selected;
    if (index >= 0) this.details.show(this.plane.nodes[index], this.search.marksFor(index));
  }

  escapePressed(event) {
    if (event.key !== "Escape" || !this.search.active || event.target === this.search.input) return;
    this.search.input.value = "";
    this.search.start();
  }
}

function startPage() {
  try {
    new RegistryPage(RegistryData.read()).start();
    document.documentElement.dataset.state = "ready";
  } catch (error) {
    document.documentElement.dataset.state = "error";
    const message = document.getElementById("page-error");
    message.textContent = "The page could not show its registry: " + error.message;
    message.hidden = false;
    throw error;
  }
}

startPage();

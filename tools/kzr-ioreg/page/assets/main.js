// The page as a whole: reads the data, fills the plane switcher, shows the entry that the URL
// fragment names (else the platform of IOService, else of the first plane: the root's first
// child, or the root where it has none) and keeps the fragment on the selected entry;
// "#drives" and "#gpu" show those views, the tabs switch between the three. When the page is
// ready, the root element's data-state is "ready" ("error" when it could not show the data).
"use strict";

const VIEWS = ["registry", "drives", "gpu"];

class RegistryPage {
  constructor(registry) {
    this.registry = registry;
    this.plane = null;
    this.switcher = document.getElementById("plane-switcher");
    this.details = new DetailsView(document.getElementById("details"), registry);
    this.tree = new TreeView(document.getElementById("tree"), (index) => this.selected(index));
    this.keys = new TreeKeys(this.tree);
    this.search = new Search(this);
    this.statistics = new StatisticsViews(registry);
  }

  start() {
    document.getElementById("page-title").textContent = this.registry.title;
    document.title = "I/O Registry: " + this.registry.title;
    for (const plane of this.registry.planes) this.switcher.append(el("option", "", plane.name));
    this.switcher.addEventListener("change", () => this.switchPlane(this.registry.planeNamed(this.switcher.value)));
    window.addEventListener("hashchange", () => this.followFragment());
    document.addEventListener("keydown", (event) => this.escapePressed(event));
    this.listenToTabs();
    this.statistics.show();
    this.followFragment();
    if (!this.plane) this.switchPlane(this.registry.planeNamed("IOService") || this.registry.planes[0] || null);
  }

  listenToTabs() {
    for (const [position, view] of VIEWS.entries()) {
      const tab = document.getElementById("tab-" + view);
      tab.addEventListener("click", () => this.chooseView(view));
      tab.addEventListener("keydown", (event) => {
        const step = {ArrowRight: 1, ArrowLeft: -1}[event.key];
        if (!step) return;
        const next = VIEWS[(position + step + VIEWS.length) % VIEWS.length];
        document.getElementById("tab-" + next).focus();
        this.chooseView(next);
      });
    }
  }

  // A tab's choice: the view, named in the fragment (the registry by its selected entry).
  chooseView(view) {
    this.showView(view);
    const fragment = view === "registry" ? (this.tree.selected >= 0 ? fragmentFor(this.plane, this.tree.selected) : "") : "#" + view;
    history.replaceState(null, "", fragment || location.pathname + location.search);
  }

  showView(view) {
    for (const each of VIEWS) {
      document.getElementById(each + "-view").hidden = each !== view;
      document.getElementById("tab-" + each).setAttribute("aria-selected", String(each === view));
      document.getElementById("tab-" + each).tabIndex = each === view ? 0 : -1;
    }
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

  // The switcher's choice, and the plane the page opens with: the plane from its root, its
  // platform selected (the root's first child; the root where it has none).
  switchPlane(plane) {
    this.showPlane(plane);
    if (plane && plane.nodes.length) this.tree.select(plane.children[0] ? plane.children[0][0] : 0, false);
  }

  // Shows the view or selects the entry that the URL fragment names; false when it names none.
  followFragment() {
    const fragment = location.hash.slice(1);
    if (fragment === "drives" || fragment === "gpu") {
      this.showView(fragment);
      return true;
    }
    const target = entryForFragment(this.registry, fragment);
    if (!target) return false;
    this.showView("registry");
    if (target.plane !== this.plane) this.showPlane(target.plane);
    this.tree.select(target.index, true, "center");
    return true;
  }

  // The fragment follows the selection while the registry is the view shown ("#drives" stays).
  selected(index) {
    this.refreshDetails();
    if (document.getElementById("registry-view").hidden) return;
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

// The Drives and GPU views. Drives: a table of every block-storage driver (in NextDrive order) with
// its BSD name, its counters under the key texts of DarwinDriveStatisticsKZR's key methods (blank
// where the driver publishes none) and its path, a link to the entry. GPU: the module's
// PerformanceStatistics as the panel shows properties, or a line saying no accelerator has them.
"use strict";

class StatisticsViews {
  constructor(registry) {
    this.registry = registry;
  }

  show() {
    this.showDrives(document.getElementById("drives-table"));
    this.showGpu(document.getElementById("gpu-statistics"));
  }

  showDrives(table) {
    const {counters, drives} = this.registry.drives;
    if (!drives.length) return table.replaceWith(el("p", "empty", "NextDrive gave no block-storage driver."));
    const head = el("tr");
    for (const heading of ["BSD Name", ...counters, "Path"]) head.append(el("th", "", heading));
    const body = el("tbody");
    for (const drive of drives) body.append(this.driveRow(drive, counters));
    table.append(el("thead"), body);
    table.tHead.append(head);
  }

  driveRow(drive, counters) {
    const row = el("tr");
    row.append(el("td", "", drive.bsdName ?? ""));
    const statistics = drive.statistics && typeof drive.statistics === "object" ? drive.statistics : {};
    for (const key of counters) row.append(el("td", "number", Object.hasOwn(statistics, key) ? scalarText(statistics[key]) : ""));
    const path = el("td", "path");
    if (typeof drive.path === "string") {
      const link = el("a", "", drive.path);
      link.href = "#" + encodeFragmentText(drive.path);
      path.append(link);
    }
    row.append(path);
    return row;
  }

  showGpu(container) {
    const statistics = this.registry.gpu;
    const marks = {needle: "", matchCase: false, openAll: true};
    if (statistics === null) container.append(el("p", "empty", "PerformanceStatistics gave nil: no accelerator publishes any."));
    else if (hostTypeOf(statistics) === "Dictionary" && isContainer(statistics)) container.append(memberList(statistics, marks));
    else container.append(memberListOfOne("PerformanceStatistics", statistics, marks));
  }
}

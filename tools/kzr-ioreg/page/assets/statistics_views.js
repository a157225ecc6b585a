// The Drives and GPU views. Drives: a table of every block-storage driver (in NextDrive order)
// that fits a window 1,400 pixels wide: its path (a link to the entry, its start cut with an
// ellipsis so that its end shows, whole in its title), its BSD name, then its counters under the key texts of DarwinDriveStatisticsKZR's
// key methods (blank where the driver publishes none), bytes in B, KiB, MiB, GiB or TiB, times
// (nanoseconds) in ms, counts with their thousands; a counter cell's title gives the exact number,
// which a click on the cell copies. GPU: every accelerator with statistics as `gpu` reads them,
// the one host code receives marked, or a line saying no accelerator has them.
"use strict";

const BYTE_UNITS = ["B", "KiB", "MiB", "GiB", "TiB", "PiB"];

// A counter's text with its unit, by what its key names: bytes, a time in nanoseconds, or a count;
// a value that is no integer as the panel shows it.
function counterText(key, value) {
  const content = contentOf(value);
  const type = hostTypeOf(value);
  if ((type !== "Integer" && type !== "Int64") || (typeof content !== "number" && typeof content !== "bigint")) return scalarText(value);
  const number = Number(content);
  if (/Bytes/.test(key)) {
    let unit = 0;
    let scaled = number;
    while (Math.abs(scaled) >= 1024 && unit + 1 < BYTE_UNITS.length) scaled /= 1024, ++unit;
    return (unit ? scaled.toFixed(1) : String(scaled)) + " " + BYTE_UNITS[unit];
  }
  if (/Time/.test(key)) {
    const ms = number / 1e6;
    return ms.toLocaleString("en-US", {maximumFractionDigits: Math.abs(ms) < 100 ? 1 : 0}) + " ms";
  }
  return number.toLocaleString("en-US");
}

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
    for (const heading of ["Path", "BSD Name", ...counters]) head.append(el("th", "", heading));
    const body = el("tbody");
    for (const drive of drives) body.append(this.driveRow(drive, counters));
    table.append(el("thead"), body);
    table.tHead.append(head);
  }

  driveRow(drive, counters) {
    const row = el("tr");
    const path = el("td", "path");
    if (typeof drive.path === "string") {
      const link = el("a");
      link.append(el("span", "", drive.path));  // left to right within the link's right-to-left box
      link.href = "#" + encodeFragmentText(drive.path);
      link.title = drive.path;
      path.append(link);
    }
    row.append(path, el("td", "", drive.bsdName ?? ""));
    const statistics = drive.statistics && typeof drive.statistics === "object" ? drive.statistics : {};
    for (const key of counters) row.append(Object.hasOwn(statistics, key) ? counterCell(key, statistics[key]) : el("td", "number"));
    return row;
  }

  // Each accelerator: its path (a link to the entry), marked where host code receives its
  // statistics, then the statistics as the panel shows properties.
  showGpu(container) {
    const accelerators = this.registry.gpu;
    const marks = {needle: "", matchCase: false, openAll: true};
    if (!accelerators.length) return container.append(el("p", "empty", "No accelerator publishes PerformanceStatistics."));
    for (const accelerator of accelerators) {
      const section = el("section", "accelerator");
      const heading = el("h3");
      const link = el("a", "", String(accelerator.path));
      link.href = "#" + encodeFragmentText(String(accelerator.path));
      heading.append(link);
      if (accelerator.hostCodeReceives === true) heading.append(el("span", "given", "PerformanceStatistics gives host code these"));
      const statistics = accelerator.statistics;
      const isDictionary = hostTypeOf(statistics) === "Dictionary" && isContainer(statistics);
      section.append(heading, isDictionary ? memberList(statistics, marks) : memberListOfOne("PerformanceStatistics", statistics, marks));
      container.append(section);
    }
  }
}

// A counter's cell: the counter with its unit; the exact number in its title and data-exact, copied
// by a click.
function counterCell(key, value) {
  const exact = scalarText(value);
  const cell = el("td", "number counter", counterText(key, value));
  cell.dataset.exact = exact;
  cell.title = exact + " (click to copy)";
  cell.addEventListener("click", () => copyPlainText(exact, cell));
  return cell;
}

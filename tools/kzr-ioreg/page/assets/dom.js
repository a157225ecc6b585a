// Building the page's DOM. Every text of the registry enters the page as a text node, never as
// markup: elements are made here and filled through textContent and text nodes alone.
"use strict";

// A new element with an optional class and text.
function el(tag, className, text) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined && text !== null) element.textContent = text;
  return element;
}

// Where `needle` occurs in `text`: an array of start offsets (none for an empty needle).
function occurrences(text, needle, matchCase) {
  const starts = [];
  if (!needle || typeof text !== "string") return starts;
  const haystack = matchCase ? text : text.toLowerCase();
  const sought = matchCase ? needle : needle.toLowerCase();
  for (let at = haystack.indexOf(sought); at >= 0; at = haystack.indexOf(sought, at + sought.length)) {
    starts.push(at);
  }
  return starts;
}

// Whether `text` holds `needle`, as occurrences() counts.
function contains(text, needle, matchCase) {
  if (!needle || typeof text !== "string") return false;
  return matchCase ? text.includes(needle) : text.toLowerCase().includes(needle.toLowerCase());
}

// Replaces the content of `element` by `text`, with each occurrence of `needle` in a <mark>.
// Lower-casing can change a text's length; then the text is shown without marks.
function setHighlightedText(element, text, needle, matchCase) {
  element.textContent = "";
  const starts = occurrences(text, needle, matchCase);
  if (!starts.length || (!matchCase && text.toLowerCase().length !== text.length)) {
    element.textContent = text;
    return starts.length > 0;
  }
  let done = 0;
  for (const start of starts) {
    element.append(document.createTextNode(text.slice(done, start)), el("mark", "", text.slice(start, start + needle.length)));
    done = start + needle.length;
  }
  element.append(document.createTextNode(text.slice(done)));
  return true;
}

// A count with its noun: "1 child", "3 children".
function counted(count, one, many) {
  return count.toLocaleString("en-US") + " " + (count === 1 ? one : many);
}

// Runs `step` repeatedly, yielding to the page between slices of about `sliceMs` milliseconds, so
// that typing and scrolling go on; `step` returns false when the work is done. `isCancelled` is
// asked before each slice. Returns a promise that settles when the work is done or cancelled.
function runInSlices(step, isCancelled, sliceMs) {
  const channel = new MessageChannel();
  return new Promise((resolve) => {
    channel.port1.onmessage = () => {
      if (isCancelled()) return resolve(false);
      const until = performance.now() + sliceMs;
      while (performance.now() < until) {
        if (!step()) return resolve(true);
      }
      channel.port2.postMessage(null);
    };
    channel.port2.postMessage(null);
  });
}

// The exception translation ladder: a stretch of plug-in work run so that a native exception
// escaping it is raised as the matching host exception and the work gives its neutral result.
#ifndef KZR_PLUGIN_FRAME_EXCEPTION_TRANSLATION_H
#define KZR_PLUGIN_FRAME_EXCEPTION_TRANSLATION_H

// Raises the host exception for the native exception being handled; call only inside a catch.
// An exception thrown while raising leaves this function.
void RaiseHostExceptionForCurrentException();

// Returns what `work` returns, or a value-initialised result (nil, NULL, 0) after raising the host
// exception for a native exception that escaped it.
template <typename Work>
auto RunUnderExceptionLadder(Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (...) {
    RaiseHostExceptionForCurrentException();
    return {};
  }
}

#endif

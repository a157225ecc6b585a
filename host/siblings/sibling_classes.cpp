// The sibling wrapper classes; those named in the configuration's untaggedSiblings get a
// constructor that leaves the tag out, as a foreign class of the same name would.
#include "siblings/sibling_classes.h"

#include <CoreFoundation/CoreFoundation.h>

#include "abi/object_layout.h"
#include "objects/host_classes.h"
#include "objects/object_books.h"
#include "siblings/sibling_methods.h"

namespace kzr::host {
namespace {

// InstanceData gives null for an object that is not live. The hooks below can use the result
// directly because CreateObject marks the object live before the constructor runs, and
// DestroyObject retires it only after the destructor.
SiblingWrapperData* DataOf(HostObject* wrapper) { return reinterpret_cast<SiblingWrapperData*>(InstanceData(wrapper)); }

// Leaves `reference` alone: CreateObject has zero-filled the data, so a new wrapper starts with
// none.
void ConstructTagged(HostObject* wrapper) {
  DataOf(wrapper)->siblingWord = kSiblingOwnWord;
  DataOf(wrapper)->tag = kSiblingWrapperTag;
}

// The tag stays 0 from the zero fill.
void ConstructUntagged(HostObject* wrapper) { DataOf(wrapper)->siblingWord = kSiblingOwnWord; }

// Releases the wrapper's retain on its reference.
void DestroyWrapper(HostObject* wrapper) {
  uint32_t reference = DataOf(wrapper)->reference;
  // CFRelease must not be given null, and a wrapper whose reference was never set still holds 0
  // here.
  if (reference != 0) CFRelease(reinterpret_cast<CFTypeRef>(static_cast<uintptr_t>(reference)));
}

}  // namespace

// The order matters for the first name: kObjectOnly registers just the entry at index 0.
const char* const kSiblingClassNames[] = {
    "CFObjectKZR",       "CFDictionaryKZR",     "CFStringKZR",          "CGColorSpaceKZR",
    "CGColorKZR",        "CGImageKZR",          "CGLayerKZR",           "CGPathKZR",
    "CGDataConsumerKZR", "CGDataProviderKZR",   "CGPSConverterKZR",     "CGContextKZR",
    "CGEventKZR",        "CGEventSourceKZR",    "CGFontKZR",            "CFCharacterSetKZR",
    "CFBundleKZR",       "CFSetKZR",            "CFBagKZR",             "CFUUIDKZR",
    "CFTimeZoneKZR",     "CFAttributedStringKZR", "CFErrorKZR",         "CTFontKZR",
    "CTFontCollectionKZR", "CTFrameKZR",        "CTFramesetterKZR",     "CTGlyphInfoKZR",
    "CTLineKZR",         "CTParagraphStyleKZR", "CTRunKZR",             "CTTypesetterKZR",
    "CTRunDelegateKZR",
};
const size_t kSiblingClassCount = sizeof kSiblingClassNames / sizeof kSiblingClassNames[0];

void AddSiblingClasses(HostState& state) {
  // kAll takes all 33 names, kObjectOnly takes 1, and any other setting gives 0, so the loop adds
  // nothing.
  size_t count = state.config.siblings == SiblingClasses::kAll          ? kSiblingClassCount
                 : state.config.siblings == SiblingClasses::kObjectOnly ? 1
                                                                         : 0;
  for (size_t i = 0; i < count; ++i) {
    const char* name = kSiblingClassNames[i];
    // Chosen for each class by its exact name. Only the constructor differs: tagged and untagged
    // wrappers share the data size and DestroyWrapper, so an untagged one releases its reference
    // too.
    InstanceHook constructor = state.config.untaggedSiblings.count(name) ? &ConstructUntagged : &ConstructTagged;
    AddHostClass(state, {name, ClassKind::kSibling, sizeof(SiblingWrapperData), constructor, &DestroyWrapper}, {},
                 SiblingMethodsOf(name));
  }
}

}  // namespace kzr::host

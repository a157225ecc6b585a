/* Core Text as the plug-in calls it: the type-ID functions of its types (their objects are
 * retained with CFRetain). Implemented by the Core Foundation stand-in in platform/corefoundation. */
#ifndef KZR_PLATFORM_CORETEXT_H
#define KZR_PLATFORM_CORETEXT_H

#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

CF_EXPORT CFTypeID CTFontGetTypeID(void);
CF_EXPORT CFTypeID CTFontCollectionGetTypeID(void);
CF_EXPORT CFTypeID CTFrameGetTypeID(void);
CF_EXPORT CFTypeID CTFramesetterGetTypeID(void);
CF_EXPORT CFTypeID CTGlyphInfoGetTypeID(void);
CF_EXPORT CFTypeID CTLineGetTypeID(void);
CF_EXPORT CFTypeID CTParagraphStyleGetTypeID(void);
CF_EXPORT CFTypeID CTRunGetTypeID(void);
CF_EXPORT CFTypeID CTTypesetterGetTypeID(void);
CF_EXPORT CFTypeID CTRunDelegateGetTypeID(void);

#ifdef __cplusplus
}
#endif

#endif

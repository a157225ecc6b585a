/* Core Graphics as the plug-in calls it: the reference types, their type-ID functions and the
 * retain functions of the types that have one (each returns its argument with one retain more,
 * NULL for NULL). Implemented by the Core Foundation stand-in in platform/corefoundation. */
#ifndef KZR_PLATFORM_COREGRAPHICS_H
#define KZR_PLATFORM_COREGRAPHICS_H

#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CGColorSpace* CGColorSpaceRef;
typedef struct CGColor* CGColorRef;
typedef struct CGImage* CGImageRef;
typedef struct CGLayer* CGLayerRef;
typedef const struct CGPath* CGPathRef;
typedef struct CGDataConsumer* CGDataConsumerRef;
typedef struct CGDataProvider* CGDataProviderRef;
typedef struct CGPSConverter* CGPSConverterRef;
typedef struct CGContext* CGContextRef;
typedef struct __CGEvent* CGEventRef;
typedef struct __CGEventSource* CGEventSourceRef;
typedef struct CGFont* CGFontRef;

CF_EXPORT CFTypeID CGColorSpaceGetTypeID(void);
CF_EXPORT CFTypeID CGColorGetTypeID(void);
CF_EXPORT CFTypeID CGImageGetTypeID(void);
CF_EXPORT CFTypeID CGLayerGetTypeID(void);
CF_EXPORT CFTypeID CGPathGetTypeID(void);
CF_EXPORT CFTypeID CGDataConsumerGetTypeID(void);
CF_EXPORT CFTypeID CGDataProviderGetTypeID(void);
CF_EXPORT CFTypeID CGPSConverterGetTypeID(void);
CF_EXPORT CFTypeID CGContextGetTypeID(void);
CF_EXPORT CFTypeID CGEventGetTypeID(void);
CF_EXPORT CFTypeID CGEventSourceGetTypeID(void);
CF_EXPORT CFTypeID CGFontGetTypeID(void);

CF_EXPORT CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space);
CF_EXPORT CGColorRef CGColorRetain(CGColorRef color);
CF_EXPORT CGImageRef CGImageRetain(CGImageRef image);
CF_EXPORT CGLayerRef CGLayerRetain(CGLayerRef layer);
CF_EXPORT CGPathRef CGPathRetain(CGPathRef path);
CF_EXPORT CGDataConsumerRef CGDataConsumerRetain(CGDataConsumerRef consumer);
CF_EXPORT CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider);
CF_EXPORT CGContextRef CGContextRetain(CGContextRef context);
CF_EXPORT CGFontRef CGFontRetain(CGFontRef font);

#ifdef __cplusplus
}
#endif

#endif

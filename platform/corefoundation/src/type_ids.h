// The type IDs of the stand-in's object kinds: distinct small numbers. Type ID 1 is never given
// to a real type (callers treat it as "no type"); 0 is what CFGetTypeID answers for no object.
#ifndef KZR_CF_TYPE_IDS_H
#define KZR_CF_TYPE_IDS_H

#include <CoreFoundation/CoreFoundation.h>

namespace kzr::cf {

enum BuiltInTypeID : CFTypeID {
  kNoTypeID = 0,
  kReservedTypeID = 1,
  kNullTypeID = 2,
  kBooleanTypeID = 3,
  kNumberTypeID = 4,
  kStringTypeID = 5,
  kArrayTypeID = 6,
  kDictionaryTypeID = 7,
  kDataTypeID = 8,
  kDateTypeID = 9,
  kURLTypeID = 10,
  kFirstUnusedTypeID = 11,
};

}  // namespace kzr::cf

#endif

// The host class "Date": the Integer properties Year, Month, Day, Hour, Minute and Second, kept by
// the host in instance words, and the constructor "Constructor(Year as Integer, Month as Integer
// = 1, Day as Integer = 1, hour as Integer = 0, minute as Integer = 0, second as Integer = 0)"
// that "REALLoadObjectMethod" hands out (counted under "Date.Constructor"). A new Date holds
// the stand-in's fixed "now", 2020-01-31 12:34:56, so that fields left unset show.
#ifndef KZR_HOST_VALUES_DATE_H
#define KZR_HOST_VALUES_DATE_H

#include "host_state.h"

namespace kzr::host {

void AddDateClass(HostState& state);

}  // namespace kzr::host

#endif

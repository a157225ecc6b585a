// Printing what a host registered from the plug-in: the structure version reported, then each
// class and the module in the order of registration, with their members as the host read them.
#ifndef KZR_TOOLS_KZR_IOREG_TEXT_REGISTERED_PRINTER_H
#define KZR_TOOLS_KZR_IOREG_TEXT_REGISTERED_PRINTER_H

#include <ostream>

#include "api/host.h"

namespace kzr::ioreg {

void PrintRegistered(const host::Host& host, std::ostream& out);

}  // namespace kzr::ioreg

#endif

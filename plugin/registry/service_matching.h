// Finding services by class: the iterator I/O Kit gives over every service whose class, or a
// superclass of it, has the name asked for.
#ifndef KZR_PLUGIN_REGISTRY_SERVICE_MATCHING_H
#define KZR_PLUGIN_REGISTRY_SERVICE_MATCHING_H

#include <IOKit/IOKitLib.h>

// Returns an iterator the caller owns over the services of class `className`, in the order
// I/O Kit gives them; 0 when the matching fails.
io_iterator_t NewMatchingServicesIterator(const char* className);

#endif

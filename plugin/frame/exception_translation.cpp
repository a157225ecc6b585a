// The ladder's ordered clauses: derived standard types before their bases, so that a
// std::out_of_range becomes "OutOfBoundsException" and not "RuntimeException".
#include "frame/exception_translation.h"

#include <new>
#include <stdexcept>
#include <typeinfo>

#include "frame/host_exceptions.h"

namespace {

// Sorts the exception in flight by rethrowing it inside a try block, then passes a host class name
// and a message to RaiseException through Raise. The message from what() is used inside its
// clause, while the exception object is still alive.
void Raise(const char* className, const char* message) { RaiseException(className, message, 0); }

}  // namespace

void RaiseHostExceptionForCurrentException() {
  try {
    // With no exception being handled, this bare throw would call std::terminate.
    throw;
  } catch (const std::bad_alloc&) {
    Raise("OutOfMemoryException", "Failed to allocate memory.");
  } catch (const std::range_error& e) {
    Raise("OutOfBoundsException", e.what());
  } catch (const std::out_of_range& e) {
    Raise("OutOfBoundsException", e.what());
  } catch (const std::overflow_error& e) {
    Raise("OutOfBoundsException", e.what());
  } catch (const std::underflow_error& e) {
    Raise("OutOfBoundsException", e.what());
  } catch (const std::logic_error& e) {
    // Catches what is left of the logic errors, such as std::invalid_argument.
    Raise("RuntimeException", e.what());
  } catch (const std::runtime_error& e) {
    Raise("RuntimeException", e.what());
  } catch (const std::bad_cast& e) {
    Raise("IllegalCastException", e.what());
  } catch (const std::exception& e) {
    Raise("RuntimeException", e.what());
  } catch (...) {
    Raise("RuntimeException", "Sorry, but there was an unnamed C++ Exception.");
  }
}

// Making the host of a white-box test and resetting the plug-in's state for it.
#include "whitebox/plugin_with_host.h"

#include "whitebox/entry_interception.h"
#include "whitebox/plugin_state_reset.h"

namespace kzr::whitebox {

host::StringRef HostText(const std::string& bytes, uint32_t encoding, bool zeroAfter) {
  return host::StringRef::Adopt(
      host::NewString(bytes.data(), static_cast<int32_t>(bytes.size()), encoding, zeroAfter));
}

std::string BytesOf(REALstring string) { return host::StringBytes(AsHostString(string)); }

void PluginWithHostTest::SetUp() {
  StartHost({.version = 2019.1});
  BalancedBooksTest::SetUp();
}

host::Host& PluginWithHostTest::StartHost(host::HostConfig config) {
  // The plug-in's sources are linked into this binary, so the host must not load one itself.
  config.loadPlugin = false;
  // Destroys the old host before the new one is built; the assignment alone would have both alive
  // for a moment.
  host_.reset();
  host_ = std::make_unique<host::Host>(std::move(config));
  ResetInterception();
  // The version is read from the host because `config` has been moved from; a host without one
  // counts as 0.0.
  ResetPluginState(&ResolveThroughInterceptors, host_->config().version.value_or(0.0));
  return *host_;
}

void PluginWithHostTest::Release(REALstring string) {
  if (string != nullptr) host::UnlockString(AsHostString(string));
}

}  // namespace kzr::whitebox

#pragma once

namespace maxhost_tool {

// The widget toolkit wants a private runtime folder ($XDG_RUNTIME_DIR) and,
// when a session has none (a shell over ssh, a container, CI), warns on
// every run before falling back to <temp>/runtime-<user>. Provides that same
// folder before the toolkit starts, so that a normal run prints nothing of
// it. A folder that is not the user's own, or open to others, is not used:
// the toolkit then decides, as it would have.
void ProvideRuntimeFolder() noexcept;

} // namespace maxhost_tool

#pragma once

// Makes sure the process has a widget application before a dialog is made:
// the host's when it has one, else one of the module's own (offscreen when
// there is no display), kept until the module is unloaded. Throws
// std::runtime_error when the process runs an application without widgets.
void EnsureWidgetApplication();

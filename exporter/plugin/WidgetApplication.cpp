/*
 * Leaves the process with a usable QApplication, the host's or one held in a function-local
 * static.
 */
#include "WidgetApplication.h"

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// QApplication keeps using argc and argv, so they live beside it and, declared first, outlive it.
struct OwnApplication {
    int argc = 1;
    char name[16] = "MaxSbmExporter";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

OwnApplication& Own() {
    static OwnApplication own;
    return own;
}

} // namespace

void EnsureWidgetApplication() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (qobject_cast<QApplication*>(existing) == nullptr)
            throw std::runtime_error("The host's application has no widgets: the export dialog cannot be shown");
        return;
    }
    // Qt picks its platform plugin during construction, so this must come first.
    if (!Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    OwnApplication& own = Own();
    own.app = std::make_unique<QApplication>(own.argc, own.argv);
}

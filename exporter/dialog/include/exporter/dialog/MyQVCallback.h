#pragma once

#include "quorvel/sdk/IProgressCallback.h"

namespace Quorvel_3dsmax_sbm_exporter {

class MainDlg;

// The progress callback the dialog hands its worker: each report goes to
// the dialog (MainDlg::NotifyFromThread); false means the user asked to stop.
class MyQVCallback final : public QuorvelC_SDK_106::IProgressCallback {
public:
    explicit MyQVCallback(MainDlg* dialog) : dialog(dialog) {}
    bool Notify(const wchar_t* txt, QuorvelC_SDK_106::uint8 pct) override;

private:
    MainDlg* dialog;
};

} // namespace Quorvel_3dsmax_sbm_exporter

#include "exporter/dialog/MyQVCallback.h"

#include "exporter/dialog/MainDlg.h"

namespace Quorvel_3dsmax_sbm_exporter {

bool MyQVCallback::Notify(const wchar_t* txt, QuorvelC_SDK_106::uint8 pct) {
    try {
        return dialog->NotifyFromThread(txt, pct);
    } catch (...) {
        return true;  // a failed report never stops the run
    }
}

} // namespace Quorvel_3dsmax_sbm_exporter

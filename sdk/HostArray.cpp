/*
 * A byte array for callers behind the host interface: it ends itself through Release, so it must
 * come from new, and reports a failed growth as false instead of throwing.
 */
#include "quorvel/HostArray.h"

namespace QuorvelC_SDK_106 {

void HostArray<unsigned char>::Release() {
    try {
        delete this;
    } catch (...) {
    }
}

bool HostArray<unsigned char>::Resize(uint32 n) {
    try {
        data.resize(n);
        return data.size() == n;
    } catch (...) {
        return false;
    }
}

bool HostArray<unsigned char>::Add(const unsigned char& b) {
    try {
        const unsigned char value = b; // b may live in the buffer that grows
        data.push_back(value);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace QuorvelC_SDK_106

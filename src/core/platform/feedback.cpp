// The silent feedback.
#include "platform/feedback.h"

namespace qmx {

namespace {
// Keeps no state, so one function-local instance can serve all callers; a flow polling it is never
// told to stop.
class Silent : public Feedback {
public:
    void begin(const QString&, int) override {}
    void progress(int, const QString&) override {}
    bool cancelled() const override { return false; }
    void end() override {}
};
} // namespace

Feedback& silentFeedback() {
    static Silent s;
    return s;
}

} // namespace qmx

// Test environment set-up.
#include "testenv.h"
#include "app/kortool.h"

namespace qmx::test {

// Shares one prompter, built on first use, between program and tests; the environment installs it
// and later detaches it.
ScriptedPrompter& prompter() {
    static ScriptedPrompter p;
    return p;
}

TestEnvironment::TestEnvironment() {
    setProgramDir(m_dir.path());
    setPrompter(&prompter());
}

TestEnvironment::~TestEnvironment() { setPrompter(nullptr); }

} // namespace qmx::test

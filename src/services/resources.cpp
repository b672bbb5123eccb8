#include "services/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace; a static library's resources are not
// registered unless something references them.
static void initContent() { Q_INIT_RESOURCE(content); }

namespace zixue {

void ensureContentResources()
{
    static const bool done = [] {
        initContent();
        return true;
    }();
    (void)done;
}

} // namespace zixue

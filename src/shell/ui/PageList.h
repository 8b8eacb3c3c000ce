#pragma once

#include "pages/ui/PageHost.h"

#include <memory>
#include <vector>

// The pages that have contents of their own, and how each is made. The main window makes them
// in this order once the data files are loaded, and knows nothing more of them.
struct PageFactory {
    PageHost::Page page;
    std::unique_ptr<HostedPage> (*make)(PageHost& host);
};

const std::vector<PageFactory>& PageFactories();

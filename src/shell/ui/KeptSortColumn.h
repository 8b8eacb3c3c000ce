#pragma once

#include "pages/ui/PageHost.h"
#include "shell/Settings.h"

// Stands in for a list page that has no contents yet (Tasks, Appointments): it reads the page's
// stored sort column with the view settings and writes it back, as the window always has, so
// that the settings file keeps it.
class KeptSortColumn : public HostedPage {
    Q_OBJECT
public:
    KeptSortColumn(PageHost& host, PageHost::Page page);

    int SortColumn() const { return m_column; }

    void LoadView() override;
    void SaveView() override;

private:
    Settings::ListPage m_list;
    int m_column = 1;
};

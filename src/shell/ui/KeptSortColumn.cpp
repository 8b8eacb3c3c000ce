/*
 * Keeps a task or appointment page's sort column across runs: LoadView reads it from Settings and
 * SaveView writes it back. Any page other than Tasks uses the appointment list's entry.
 */
#include "shell/ui/KeptSortColumn.h"

KeptSortColumn::KeptSortColumn(PageHost& host, PageHost::Page page)
    : HostedPage(host, page),
      m_list(page == PageHost::Tasks ? Settings::TaskList : Settings::AppointmentList) {}

void KeptSortColumn::LoadView() {
    m_column = Settings::Instance().SortColumn(m_list);
}

void KeptSortColumn::SaveView() {
    Settings::Instance().SetSortColumn(m_list, m_column);
}

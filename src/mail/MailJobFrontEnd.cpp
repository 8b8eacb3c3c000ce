/*
 * Holds one front end for the whole program; Install replaces it.
 */
#include "mail/MailJobFrontEnd.h"

namespace {
MailJobFrontEnd* installed = nullptr;
}

void MailJobFrontEnd::Install(MailJobFrontEnd* frontEnd) {
    installed = frontEnd;
}

MailJobFrontEnd* MailJobFrontEnd::Current() {
    return installed;
}

#pragma once

/// @brief The back office's cash summary of a session: the cash that should be in the drawer for
/// the sales it has received.
struct CashSummary
{
    double expectedCash = 0;
};

// Report: writes a measured campaign up as DIR/campaign.md: the times it took, the plot of
// the difficulty through the campaign (DIR/campaign/difficulty.png, over the curve kept in
// DIR/campaign/difficulty-before.tsv when there is one), the table of every level and the
// screenshots the campaign took. The table's numbers also go to DIR/campaign/difficulty.tsv.
#pragma once

#include <string>

class Campaign;

class Report {
public:
    static void write(const std::string& dir, const Campaign& campaign, double playSeconds, double wallSeconds);
};

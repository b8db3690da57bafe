// Report: writes a measured campaign up as DIR/campaign.md: the times it took, the plot of
// the share of each level's portfolio lost (DIR/campaign/difficulty.png, over the curve kept
// in DIR/campaign/difficulty-before.tsv when there is one), the balance rules and where they
// hold, the table of levels, the table of every play by strategy (and the one before the
// tuning, from DIR/campaign/portfolio-before.tsv), the worth of each tower type per gold in
// each level (tools/bot/best_buys.py on the game's tables), the materials of the player who
// never opens the shop, and the screenshots the campaign took. The numbers also go to
// DIR/campaign/difficulty.tsv and DIR/campaign/portfolio.tsv.
#pragma once

#include <string>
#include <vector>

class Campaign;

class Report {
public:
    // `resources`: the game's Resources folder, whose tables the tower worth is read from.
    // Returns the balance rules that do not hold.
    static std::vector<std::string> write(const std::string& dir, const Campaign& campaign, double playSeconds, double wallSeconds,
                      const std::string& resources);
};

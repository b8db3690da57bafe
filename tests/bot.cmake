# The playing bot: its parts in-process, a short play of the real game through touches (the
# first run up to level 1-2), and the whole campaign behind its own label (scripts/campaign.sh
# runs it on a release build).
if(TARGET bot_core)
  towerdef_add_tests(bot_tests scenario bot LIBS bot_core)
endif()
if(TARGET towerdef-bot)
  add_test(NAME bot_first_levels
    COMMAND towerdef-bot campaign --last 2 --resources ${PROJECT_SOURCE_DIR}/Resources)
  set_tests_properties(bot_first_levels PROPERTIES LABELS scenario TIMEOUT 300)
  # About a minute on a release build; the bound leaves room for a slow debug or CI machine.
  add_test(NAME campaign
    COMMAND towerdef-bot campaign --resources ${PROJECT_SOURCE_DIR}/Resources)
  set_tests_properties(campaign PROPERTIES LABELS campaign TIMEOUT 1200)
  # The campaign with every level's portfolio measured, failing where a balance rule does
  # not hold (the campaign test answers for the ledger; a problem the report lists does not
  # fail this one): `ctest -L portfolio`, a few minutes on two cores of a release build. It
  # also bears the campaign label so that every test command that leaves the campaign out
  # leaves it out too; scripts/campaign.sh runs the campaign without it.
  add_test(NAME portfolio
    COMMAND towerdef-bot report --out ${CMAKE_CURRENT_BINARY_DIR}/portfolio --jobs 2
            --resources ${PROJECT_SOURCE_DIR}/Resources)
  set_tests_properties(portfolio PROPERTIES LABELS "campaign;portfolio" TIMEOUT 1800
    PASS_REGULAR_EXPRESSION "every balance rule holds" FAIL_REGULAR_EXPRESSION "does not hold")
endif()
# No tower type may be the best buy of every level (damage per gold against each level's
# enemies, from the game's tables), and every type a level offers beats type 5 per gold at
# level 3 at what it is for.
add_test(NAME best_buys
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/bot/best_buys.py ${PROJECT_SOURCE_DIR}/Resources
          --check --check-worth)
set_tests_properties(best_buys PROPERTIES LABELS content TIMEOUT 60)

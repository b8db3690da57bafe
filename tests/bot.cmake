# The playing bot: its parts in-process, and short plays of the real game through touches.
if(TARGET bot_core)
  towerdef_add_tests(bot_tests scenario bot LIBS bot_core)
endif()

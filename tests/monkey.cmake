# The monkey (tools/monkey): random play of the real game, every frame checked. Label
# `monkey` (CI, bounded): fixed seeds whose plays together meet every screen (the run fails
# if one is not met), and three seeds of the clock, which change with every run (the log
# names them: `towerdef-monkey --seed N` plays one again). Label `monkey-soak`: many seeds
# for half an hour; the test command leaves it out with the other soak runs. A failed play
# leaves its replay and its shortest script in build/<preset>/monkey/.
if(TARGET towerdef-monkey)
  towerdef_add_tests(monkey_tests foundation monkey LIBS monkey_core)
  towerdef_runnable(monkey towerdef-monkey)
  set(monkey_out ${CMAKE_BINARY_DIR}/monkey)
  set(monkey_args --resources ${PROJECT_SOURCE_DIR}/Resources --play-seconds 600 --shrink-seconds 60)
  add_test(NAME monkey_every_screen
    COMMAND ${monkey} ${monkey_args} --out ${monkey_out}/fixed --every-screen
            --seed 1 --seed 2 --seed 3 --seed 4 --seed 7 --seed 11 --seed 40 --seed 87 --seed 147 --seed 166)
  add_test(NAME monkey_clock_seeds
    COMMAND ${monkey} ${monkey_args} --out ${monkey_out}/clock --random 3 --budget 90)
  math(EXPR limit "300 * ${TOWERDEF_TIMEOUT_SCALE}")
  set_tests_properties(monkey_every_screen monkey_clock_seeds PROPERTIES LABELS monkey TIMEOUT ${limit})
  if(TARGET towerdef-sim AND python3_USABLE)
    towerdef_runnable(sim towerdef-sim)
    towerdef_script_test(monkey_keeps_what_fails monkey 300 monkey/check_monkey.py ${monkey} ${sim}
      ${PROJECT_SOURCE_DIR}/Resources)
    towerdef_label_needs(monkey towerdef-sim)
  endif()
  add_test(NAME monkey_soak
    COMMAND ${monkey} ${monkey_args} --out ${monkey_out}/soak --plays 100000 --budget 1800)
  set_tests_properties(monkey_soak PROPERTIES LABELS monkey-soak TIMEOUT 2400)
  towerdef_label_needs("monkey;monkey-soak" towerdef-monkey)
endif()

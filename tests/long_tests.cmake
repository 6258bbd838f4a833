# CTest's limits for the tests that wait longer than the others' 120 s, each
# above the test's own wall-clock limit so that the test, not CTest, says
# what did not happen. The stand-in's flood sends 20,000 requests a few at a
# time: under a full load each round trip waits for the scheduler.
set_tests_properties("StandinMemory.TwentyThousandRequestsOfSevenThousandBytesLeaveItWithinTwentyMegabytes"
                     PROPERTIES TIMEOUT 300)

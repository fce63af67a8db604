# Runs the ball scene under its autopilot and fails unless standard output is exactly one
# result line with all four coins. Called with -DPARKING=<exe>.
execute_process(COMMAND "${PARKING}" --headless --scene 3 --autopilot OUTPUT_VARIABLE printed
                RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "parking --headless --scene 3 --autopilot: exit ${result}\n${printed}")
endif()
if(NOT printed MATCHES "^{\"coins\":4,\"seconds\":[0-9]+(\\.[0-9]+)?}\n$")
  message(FATAL_ERROR "not one result line with four coins:\n${printed}")
endif()

# The headless client starts with none of the window, audio, drawing or HTTP
# libraries: the window program is a separate one and libcurl is opened at the
# first exchange. Fails when PROGRAM names one of them among what it needs.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${dump}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} lists no library at all")
endif()
foreach(line IN LISTS needed)
  if(line MATCHES "SDL|libGL|EGL|curl|asound|pulse|openal|X11|wayland")
    message(FATAL_ERROR "${PROGRAM} needs ${line}")
  endif()
endforeach()

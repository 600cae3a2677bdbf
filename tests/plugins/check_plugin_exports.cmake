# A shipped plug-in exports the device interface and nothing else: every
# library in the Device folder that defines one of the interface's functions
# is a plug-in, and each of its defined dynamic symbols is one of the names
# the interface headers declare (the eight and the optional ones). Names that
# begin with an underscore (the C++ library's and the compiler's own) are not
# the plug-in's. The stand-in card layers beside the plug-ins are not plug-ins
# and are not looked at.
#
# cmake -DNM=nm -DAPI_DIR=plugins/api -DDEVICE_DIR=build/bin/Device
#       -DPLUGINS=LinuxDVB,Test,... -P check_plugin_exports.cmake
# PLUGINS: the plug-ins the build makes, each of which must be found.

cmake_minimum_required(VERSION 3.22)

foreach(var NM API_DIR DEVICE_DIR PLUGINS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# The interface: every export a header declares for a plug-in to define.
file(GLOB headers ${API_DIR}/*.h)
set(interface "")
foreach(header ${headers})
  file(STRINGS ${header} lines REGEX "^KV_EXPORT .* KV_CALL [A-Za-z0-9_]+\\(")
  foreach(line ${lines})
    string(REGEX REPLACE "^KV_EXPORT .* KV_CALL ([A-Za-z0-9_]+)\\(.*" "\\1" name "${line}")
    list(APPEND interface ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES interface)
string(REPLACE "," ";" PLUGINS "${PLUGINS}")
foreach(name DVBOpen DVBClose DVBGetInfo DVBSetTuner DVBGetTunerStatus DVBSendDiSEqC DVBAddFilter DVBDelFilter)
  if(NOT name IN_LIST interface)
    message(FATAL_ERROR "the headers in ${API_DIR} do not declare ${name}: ${interface}")
  endif()
endforeach()

file(GLOB libraries ${DEVICE_DIR}/*.so)
set(found "")
set(faults "")
foreach(library ${libraries})
  execute_process(COMMAND ${NM} -D --defined-only ${library}
    OUTPUT_VARIABLE table ERROR_VARIABLE error RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${library}: ${error}")
  endif()
  # "address type name" per line; the name is the last field.
  string(REGEX MATCHALL "[^\n]+" rows "${table}")
  set(names "")
  foreach(row ${rows})
    string(REGEX REPLACE ".* " "" name "${row}")
    list(APPEND names ${name})
  endforeach()
  set(plugin FALSE)
  foreach(name ${names})
    if(name IN_LIST interface)
      set(plugin TRUE)
    endif()
  endforeach()
  if(NOT plugin)
    continue()
  endif()
  get_filename_component(file ${library} NAME)
  get_filename_component(stem ${library} NAME_WE)
  list(APPEND found ${stem})
  foreach(name ${names})
    if(NOT name MATCHES "^_" AND NOT name IN_LIST interface)
      list(APPEND faults "${file} exports ${name}")
    endif()
  endforeach()
endforeach()

foreach(plugin ${PLUGINS})
  if(NOT plugin IN_LIST found)
    list(APPEND faults "${plugin}.so is not in ${DEVICE_DIR} as a plug-in")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  list(JOIN interface " " names)
  message(FATAL_ERROR "A shipped plug-in exports the device interface only (${names}):\n  ${text}")
endif()
message(STATUS "${found}: the device interface only")

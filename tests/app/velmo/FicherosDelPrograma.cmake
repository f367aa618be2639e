# The commands Ninja runs to build the program target alone must write the template
# database and the axes figure of each shipped language.
if(NOT NINJA MATCHES "ninja")
  message(STATUS "Not a Ninja build tree: nothing to check")
  return()
endif()
file(RELATIVE_PATH _objetivo ${ARBOL} ${PROGRAMA})
execute_process(COMMAND ${NINJA} -C ${ARBOL} -t commands ${_objetivo}
  OUTPUT_VARIABLE _ordenes RESULT_VARIABLE _r)
if(NOT _r EQUAL 0)
  message(FATAL_ERROR "ninja -t commands ${_objetivo} failed (${_r})")
endif()
foreach(_fichero DATOS/proyectoVelmo.mdb velmo_es_recursos/METAEJES velmo_en_recursos/METAEJES)
  string(FIND "${_ordenes}" "${BIN}/${_fichero}" _en)
  if(_en EQUAL -1)
    message(SEND_ERROR "Building ${_objetivo} alone does not make ${BIN}/${_fichero}")
  endif()
endforeach()

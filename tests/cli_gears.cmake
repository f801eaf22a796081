# Runs "tarvane-cli gears" on the Road America recording with its gearbox file, as a user would,
# and checks the CSV; then with a gearbox file that does not exist.
execute_process(COMMAND ${CLI} gears ${DATA}/roadamerica.log.txt --gearbox ${DATA}/roadamerica.bvini
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarvane-cli gears failed (${status}): ${err}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(LENGTH lines count)
list(GET lines 0 header)
list(GET lines 1 first)
if(NOT header STREQUAL "point,time,rpm,speed,gear" OR NOT count EQUAL 10402)
  message(FATAL_ERROR "unexpected CSV: header '${header}', ${count} lines")
endif()
# The first fix: 19:43:33.68, 3569 rpm, OBD speed 58.2 km/h (the speed the inference used).
if(NOT first STREQUAL "1,71013.68,3569,58.2,2")
  message(FATAL_ERROR "unexpected first point: ${first}")
endif()
foreach(gear 2 4 5 6)
  if(NOT out MATCHES ",${gear}\n")
    message(FATAL_ERROR "gear ${gear} never inferred")
  endif()
endforeach()

execute_process(COMMAND ${CLI} gears ${DATA}/roadamerica.log.txt --gearbox ${DATA}/absent.bvini
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "Erreur dans charge_fichier : .*absent.bvini")
  message(FATAL_ERROR "a missing gearbox file should fail with the loader's message (${status}): ${err}")
endif()

# Starts "tarvane" as a user would from a terminal: --help and --version answer in French with
# no display at all; an unknown option is refused; a missing display or platform plugin gives a
# French message and the status 1, not an abort. "tarvane-cli" needs no display.
cmake_minimum_required(VERSION 3.25)
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)

function(run expected_status stream pattern)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT "${status}" STREQUAL "${expected_status}")
    message(FATAL_ERROR "${ARGN}: status «${status}», expected ${expected_status}\n${out}\n${err}")
  endif()
  if(stream STREQUAL "out")
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${ARGN}: ${stream} «${text}» does not match «${pattern}»")
  endif()
endfunction()

run(0 out "^usage : tarvane \\[OPTION\\] \\[FICHIER.log.txt\\]\n.*affiche la version et quitte" ${no_display} ${APP} --help)
run(0 out "^Tarvane [0-9]+\\.[0-9]+\\.[0-9]+\n$" ${no_display} ${APP} --version)
run(2 err "tarvane : option inconnue : --vitesse\nEssayez « tarvane --help »" ${APP} -platform offscreen --vitesse)
run(2 err "un seul fichier log" ${APP} -platform offscreen a.log.txt b.log.txt)
# Started with a log, read on a second thread while the window is made: shown with it, and ended.
# (grattan: a log without engine speed, so that no gearbox question waits for an answer.)
run(0 out "rss_kb=[1-9]" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen TARVANE_QUIT_WHEN_SHOWN=1 ${APP}
    ${CMAKE_CURRENT_LIST_DIR}/../data/real/grattan.log.txt)
run(1 err "^tarvane : impossible d'ouvrir la fenêtre, aucun affichage graphique n'est accessible"
    ${no_display} ${APP} ${LOG})
run(1 err "^tarvane : impossible d'ouvrir la fenêtre, le module d'affichage de Qt « nulle-part »"
    ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=nulle-part ${APP} ${LOG})
run(0 out "\"points\"" ${no_display} ${CLI} info ${LOG})
run(0 out "\"points\"" ${CMAKE_COMMAND} -E env --unset=DISPLAY QT_QPA_PLATFORM=nulle-part ${CLI} info ${LOG})

# Builds the Debian package as "cpack -G DEB" does and checks it with dpkg-deb: its fields and
# dependencies (-I), its contents (-c), and that the tool it ships runs from the unpacked tree.
cmake_minimum_required(VERSION 3.25)
set(root ${WORK}/debian_package)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root})
execute_process(COMMAND cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${root}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB debs ${root}/tarvane_*.deb)
list(LENGTH debs count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB (${status}): ${out}${err}")
endif()

execute_process(COMMAND dpkg-deb -I ${debs} control OUTPUT_VARIABLE control RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -I ${debs} failed")
endif()
string(REGEX MATCH "\nDepends: ([^\n]*)" depends "${control}")
set(depends "${CMAKE_MATCH_1}")
foreach(field "Package: tarvane" "Version: ${VERSION}" "Architecture: " "Maintainer: " "Section: "
              "Recommends: qt6-translations-l10n" "Description: analyse des enregistrements[^\n]*\n Tarvane trace le circuit")
  if(NOT control MATCHES "(^|\n)${field}")
    message(FATAL_ERROR "control without «${field}»:\n${control}")
  endif()
endforeach()
# The libraries the programs link, as the Debian packages that ship them, with their versions
# (FreeType and fontconfig measure the printed texts from the face's files).
foreach(package libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 libfreetype6 libfontconfig1)
  if(NOT depends MATCHES "(^|, )${package} \\(>= [^)]+\\)")
    message(FATAL_ERROR "Depends without ${package}: ${depends}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
foreach(path usr/bin/tarvane usr/bin/tarvane-cli usr/bin/tarvane-cli-draw usr/share/applications/tarvane.desktop
             usr/share/mime/packages/tarvane.xml usr/share/icons/hicolor/scalable/apps/tarvane.svg
             usr/share/icons/hicolor/48x48/apps/tarvane.png usr/share/tarvane/samples/tianma1.log.txt
             usr/share/tarvane/samples/tianma1.resultat.txt usr/share/tarvane/samples/ATTRIBUTION-tianma.md)
  if(NOT listing MATCHES " \\./${path}\n")
    message(FATAL_ERROR "the package lacks ${path}:\n${listing}")
  endif()
endforeach()
# Nothing of the build's own: tests, benchmarks, the icon writer, a local prefix, caches that
# the system's triggers build.
foreach(stray "usr/local" "_test" "_bench" "tarvane-write-icons" "mime/mime.cache" "icon-theme.cache")
  string(FIND "${listing}" "${stray}" at)
  if(at GREATER -1)
    message(FATAL_ERROR "the package holds «${stray}»:\n${listing}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -x ${debs} ${root}/unpacked RESULT_VARIABLE status)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY ${root}/unpacked/usr/bin/tarvane-cli info
                        ${root}/unpacked/usr/share/tarvane/samples/tianma1.log.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the packaged tarvane-cli info failed (${status}): ${err}")
endif()
string(JSON laps LENGTH "${out}" laps)
if(laps LESS 1)
  message(FATAL_ERROR "the packaged tarvane-cli read no lap: ${out}")
endif()

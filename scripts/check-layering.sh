#!/usr/bin/env bash
# Qt belongs to platform/ alone: any other folder that includes a Qt header fails.
root=${1:-.}
hits=$(grep -rnE '^\s*#\s*include\s*[<"]Q[A-Za-z]*[>"/]|^\s*#\s*include\s*[<"]Qt[A-Za-z]*/' \
        "$root"/{core,comm,snmp,app,fault_pm,ne,xdsl,bridge,server,res,tools} 2>/dev/null)
if [ -n "$hits" ]; then
  echo "Qt included above platform/:"
  echo "$hits"
  exit 1
fi
echo "no Qt include above platform/"

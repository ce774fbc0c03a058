#!/usr/bin/env python3
# Writes a dpkg status file that holds only Debian's required base as installed here: the
# packages of priority required or essential and what they depend on. apt-get run against it
# shows what an install would bring onto a bare Debian system.
# Usage: base_status.py OUTPUT
import re,sys
recs=[r for r in open('/var/lib/dpkg/status').read().split('\n\n') if r.strip()]
pk={}
for r in recs:
    m=re.search(r'^Package: (\S+)',r,re.M)
    if m and re.search(r'^Status: install ok installed',r,re.M): pk[m.group(1)]=r
def deps(r):
    out=[]
    for f in ('Pre-Depends','Depends'):
        m=re.search(r'^'+f+r': (.*)$',r,re.M)
        if not m: continue
        for alt in m.group(1).split(','):
            names=[re.sub(r'[ (:].*','',a.strip()) for a in alt.split('|')]
            got=[n for n in names if n in pk]
            if got: out.append(got[0])
    return out
todo=[n for n,r in pk.items() if re.search(r'^Priority: required$',r,re.M) or re.search(r'^Essential: yes',r,re.M)]
seen=set()
while todo:
    n=todo.pop()
    if n in seen: continue
    seen.add(n); todo+=deps(pk[n])
open(sys.argv[1],'w').write('\n\n'.join(pk[n] for n in sorted(seen))+'\n\n')

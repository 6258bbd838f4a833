#!/usr/bin/env python3
# Writes the demo's building-panel replies (standin/scenarios/demo/routes/town_buildings.json)
# from the demo's town snapshot (town.json), and adds the description of every
# building kind to informations.json. Run it again after changing the snapshot.
#
# The figures of every plot are the run's document "batiments", by plot: the
# detail panel shows them, an upgrade takes their price from the stocks while
# they cover it and, when its 30 seconds are up, raises the level, the price
# and the texts that name the next level, and leaves a gift to collect. The
# build menu raises any of its ten kinds on every free plot, at the price of
# its first level. Every construction has its row in the running actions
# ("actions/batiments", actions.json) while it runs.
import json, collections
import os
root=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'standin', 'scenarios', 'demo', 'routes') + '/'
town=json.load(open(root+'town.json'), object_pairs_hook=collections.OrderedDict)
snap=town['documents']['ville']
built={int(k):v for k,v in snap.items() if k.isdigit() and v.get('executer')==1}
free=[int(k) for k,v in snap.items() if k.isdigit() and v.get('executer')==0 and v.get('possible')==1]

NOMS={'silo':'Grenier','entrepot':'Entrepôt','loge':'Loge','laboratoire':'Laboratoire','solarium':'Solarium',
 'caserne':'Caserne','terrain':"Terrain d'entraînement",'marche':'Marché','ambassade':'Ambassade','atelier':'Atelier',
 'etable':'Étable','chambre_ouvrieres':'Chambre des ouvrières','chambre_soldates':'Chambre des soldates',
 'chambre_sexuees':'Chambre royale','tour_espionnage':"Tour d'espionnage",'dome':'Dôme'}
DESC={'silo':'Le grenier garde la nourriture de ton peuple.','entrepot':'L\u2019entrepôt garde le bois, la terre et la pierre.',
 'loge':'La loge abrite les œufs et les larves.','laboratoire':'Le laboratoire mène les recherches de ton empire.',
 'solarium':'Le solarium soigne les blessés.','caserne':'On y forme les guerriers de ton empire.',
 'terrain':'Tes bandes y entraînent leurs héros.','marche':'Le marché ouvre le commerce avec les autres empires.',
 'ambassade':'L\u2019ambassade noue les alliances.','atelier':'L\u2019atelier forge les armes de tes bandes.',
 'etable':'L\u2019étable élève chèvres, moutons et vaches.','chambre_ouvrieres':'Les ouvrières y dorment entre deux récoltes.',
 'chambre_soldates':'Les soldates y attendent le combat.','chambre_sexuees':'La chambre royale abrite princes et princesses.',
 'tour_espionnage':'La tour forme tes espions.','dome':'Le dôme protège la cité des sorts.'}
GATE={'loge':('reproduction','reproductionNiveau','Reproduction'),'solarium':('sante','santeNiveau','Prévention'),
 'caserne':('formation','formationNiveau','Génétique'),'terrain':('formation','formationNiveau','Génétique'),
 'marche':('economie','economieNiveau','Vitesse de ponte'),'ambassade':('communication','communicationNiveau','Communication'),
 'atelier':('artisanat','artisanatNiveau','Résistance thoracique'),'etable':('economie','economieNiveau','Vitesse de ponte'),
 'chambre_ouvrieres':('moyendeplacement','moyendeplacementAuNiveau','Vitesse de déplacement'),
 'chambre_soldates':('chefDeGuerre','chefDeGuerreNiveau','Armes'),'chambre_sexuees':('strategie','strategieNiveau','Vitesse de recherche'),
 'tour_espionnage':('communication','CommunicationNiveau','Communication')}
GAUGE={'silo':62.5,'entrepot':100.0,'loge':35.0,'chambre_ouvrieres':48.2,'chambre_soldates':71.0,'chambre_sexuees':20.0}
BANDES=[('soldate','entr_kelbrun_patrev','kelbrun','arme_kelbrun_patrev'),('fugasse','entr_rikkam','rikkam','arme_rikkam'),
 ('feu','entr_olbarek','olbarek','arm_olbarek'),('concierge','entr_quorrine','quorrine','arme_quorrine'),
 ('barbare','entr_bremuto','bremuto','arme_bremuto'),('tueuse','entr_yoltan_venhald','yoltan','arme_yoltan_venhald'),
 ('tank','entr_telvio','telvio','arme_telvio')]
# The stocks of the header's document (header.json), which the first reply shows.
STOCKS=('1200','860','640','2100')
RES=('bois','terre','pierre','nourriture')
# What a level adds to the next upgrade's price, and to the other figures.
STEP={'bois':100,'terre':80,'pierre':60,'nourriture':40}
DUREE=30

def figures(kind, n):
    """The figures of a building of level n: the price of level n+1."""
    cher = kind=='chambre_sexuees'
    f=collections.OrderedDict()
    f['nom']=NOMS[kind]; f['description']=DESC[kind]
    for r in RES: f[r]=str(STEP[r]*(n+1))
    f['ressourcesBois']=0 if cher else 1; f['ressourcesTerre']=1; f['ressourcesPierre']=0 if cher else 1; f['ressourcesNourriture']=1
    f['ressources']=0 if cher else 1
    f['RessourcesInsuffisantes']='Ressources insuffisantes pour améliorer.'
    f['ameliorerAuNiveau']='Améliorer au niveau %d'%(n+1)
    f['diamant']=str(5*(n+1))
    f['temps_construction']=DUREE
    f['TempsEncours']=0
    f['niveauSup']=n+1
    for r,s in zip(RES,STOCKS): f[r+'s']=s
    if kind in GAUGE:
        f['capacite']=500*n
        f['capaciteActuel']='Capacité : %d'%(500*n); f['rem4']=GAUGE[kind]
    if kind in GATE:
        g,txt,rech=GATE[kind]
        # One gate blocks in the demo: the spy tower waits for its research.
        gate = n if kind=='tour_espionnage' else n+1
        f[g]=gate
        f[txt]='%s niveau %d requis'%(rech, n+1)
        if kind=='chambre_sexuees':
            f['niveauSup5']=n+1
    if kind=='terrain':
        f['niveau']=n
        for i,(bande,entr,h,arme) in enumerate(BANDES):
            f[('niveauentr_'+entr) if bande!='fugasse' else 'niveauentr_rikkam']='Niv. %d'%(i%3+1)
            f[h+'puissanceAttaque']=str(10+3*i); f[h+'puissanceDefence']=str(8+2*i)
            f['ressources_'+entr]=1 if i<3 else 0
            f['niveau_'+entr]=2
            if bande!='tank': f[bande]=1 if i>=4 else 0
    if kind=='atelier':
        for i,(bande,entr,h,arme) in enumerate(BANDES):
            f['niveau_'+arme]='Niv. %d'%(i%4)
            if bande!='tank': f[bande]=1 if i>=5 else 0
    return f

def at(plot, member=''):
    return 'batiments/%s'%plot + ('/'+member if member else '')

def level_up(kind, plot, gift):
    """The changes that raise a building one level: its level in the town,
    the price and texts of its next upgrade, and the gift of a finished one."""
    b=lambda m: at(plot,m)
    out=[{'add':'ville/%s/emplacementniveau'%plot,'by':1},
         {'set':'ville/%s/niveau'%kind,'to':{'$document':'ville/%s/emplacementniveau'%plot}}]
    out+=[{'add':b(r),'by':STEP[r]} for r in RES]
    out+=[{'add':b('diamant'),'by':5},{'add':b('niveauSup'),'by':1},
          {'set':b('ameliorerAuNiveau'),'to':{'$join':['Améliorer au niveau ',{'$document':b('niveauSup')}]}}]
    if kind in GAUGE:
        out+=[{'add':b('capacite'),'by':500},{'set':b('capaciteActuel'),'to':{'$join':['Capacité : ',{'$document':b('capacite')}]}}]
    if kind in GATE:
        g,txt,rech=GATE[kind]
        out+=[{'add':b(g),'by':1},{'set':b(txt),'to':{'$join':[rech+' niveau ',{'$document':b('niveauSup')},' requis']}}]
        if kind=='chambre_sexuees': out.append({'add':b('niveauSup5'),'by':1})
    if kind=='terrain': out.append({'add':b('niveau'),'by':1})
    if gift:
        out+=[{'set':'cadeau/id','to':42},{'set':'cadeau/nom','to':NOMS[kind]+' : construction terminée, voici ton cadeau'}]
    return out

def construction(kind, plot, seconds, then):
    """A construction of `seconds` on the plot: the town's site, the panel's
    countdown and its row in the running actions, which goes at its end."""
    row={'nb':'1','emplacement':str(plot) if plot!='{emplacement}' else {'$request':'emplacement'},'type':kind,
         'nom':{'$join':[NOMS[kind]+' niveau ',{'$document':at(plot,'niveauSup')}]},
         'TempsEncours':'','datefin':{'$clock':seconds}}
    ligne='actions/batiments/[emplacement=%s]'%plot
    return [{'countdown':at(plot,'TempsEncours'),'seconds':seconds},
            {'append':'actions/batiments','max':50,'row':row},
            {'countdown':ligne+'/TempsEncours','seconds':seconds,'clock':True,'then':[{'remove':ligne}]},
            {'countdown':'ville/%s/TempsEncours'%plot,'seconds':seconds,'then':then}]

def pay(prix):
    """The stocks cover the price, and give it."""
    cover={'stocks/'+r:p for r,p in prix.items()}
    spend=[{'subtract':'stocks/'+r,'by':p} for r,p in prix.items()]
    return cover, spend

def detail(kind, message=None):
    r=collections.OrderedDict(); r['TypeBatiment']=kind; r[kind]={'$document':'batiments/{emplacement}'}
    if message: r['message']=message
    return r

P='{emplacement}'
here=lambda m: 'ville/{emplacement}/'+m
documents={'batiments':collections.OrderedDict(),
           # The figures of a building just raised, by kind.
           'modeles':collections.OrderedDict((k,figures(k,1)) for k in ['silo','entrepot','caserne','chambre_soldates',
               'chambre_ouvrieres','atelier','etable','terrain','solarium','loge'])}
for plot in sorted(set(built)|set(free)):
    documents['batiments'][str(plot)]=figures(built[plot]['emplacement'], built[plot]['emplacementniveau']) if plot in built else None

cases=[]
cases.append({'comment':'The royal chamber cannot go: a refusal keeps it.','when':{'demolire':'demolire','emplacement':'113'},
  'reply':{'message':{'messageDanger':'La chambre royale ne peut pas être démolie.'}}})
cases.append({'comment':'Any other demolish is accepted: the plot is free again, with no construction running.','when':{'demolire':'demolire'},
  'changes':[{'set':here('emplacement'),'to':''},{'set':here('emplacementniveau'),'to':0},{'set':here('TempsEncours'),'to':0},
             {'set':here('executer'),'to':0},{'set':here('entr_type'),'to':None},{'set':at(P),'to':None},
             {'remove':'actions/batiments/[emplacement={emplacement}]'}],
  'reply':{'message':{'messageSuccess':'Bâtiment démoli.'}}})
for i,kind in enumerate(NOMS):
    est={here('emplacement'):kind}
    prix={r:{'$document':at(P,r)} for r in RES}
    cover,spend=pay(prix)
    first=lambda c: dict(c, comment=('The kind of the plot picks its figures. An upgrade is accepted when no construction '
        'runs there and the stocks cover its price, which it takes; an instant one when the diamonds cover its price.')) if i==0 else c
    if kind=='chambre_sexuees':
        cases.append({'when':{'action':'construction'},'if':est,
                      'reply':detail(kind,{'messageWarning':'Il te manque du bois et de la pierre.'})})
        cases.append({'when':{'instantane':'construction'},'if':est,
                      'reply':detail(kind,{'messageDanger':'Pas assez de diamants.'})})
    else:
        cases.append(first({'when':{'action':'construction'},'if':dict(est,**{at(P,'TempsEncours'):0}),'atLeast':cover,
            'changes':spend+[{'set':at(P,r+'s'),'to':{'$document':'stocks/'+r}} for r in RES]
                     +construction(kind,P,DUREE,level_up(kind,P,True)),
            'reply':detail(kind,{'messageSuccess':'Construction lancée.'})}))
        cases.append({'when':{'action':'construction'},'if':dict(est,**{at(P,'TempsEncours'):0}),
            'reply':detail(kind,{'messageDanger':'Ressources insuffisantes pour améliorer.'})})
        cases.append({'when':{'action':'construction'},'if':est,
            'reply':detail(kind,{'messageWarning':'Une construction est déjà en cours ici.'})})
        cases.append({'when':{'instantane':'construction'},'if':est,'atLeast':{'accueil/rubis':{'$document':at(P,'diamant')}},
            'changes':[{'subtract':'accueil/rubis','by':{'$document':at(P,'diamant')}},
                       {'set':here('TempsEncours'),'to':0},{'set':at(P,'TempsEncours'),'to':0},
                       {'remove':'actions/batiments/[emplacement={emplacement}]'}]+level_up(kind,P,False),
            'reply':detail(kind,{'messageSuccess':'Construction terminée.'})})
        cases.append({'when':{'instantane':'construction'},'if':est,
            'reply':detail(kind,{'messageDanger':'Pas assez de diamants.'})})
    cases.append({'if':est,'reply':detail(kind)})
detail_route={'path':'/batiments/detailbatiments','method':'POST','cases':cases,
              'comment':'A plot without a building: the figures of a first barracks.',
              'reply':{'TypeBatiment':'caserne','caserne':figures('caserne',1)}}

labels=collections.OrderedDict([('Grenier','Grenier'),('Entrepot','Entrepôt'),('Caserne','Caserne'),('MaisonSofas','Chambre des soldates'),
 ('MaisonOuviers','Chambre des ouvrières'),('Atelier','Atelier'),('Elevage','Étable'),('Terrain',"Terrain d'entraînement"),('Sante','Solarium'),('loge','Loge')])
KINDS=['silo','entrepot','caserne','chambre_soldates','chambre_ouvrieres','atelier','etable','terrain','solarium','loge']
cc=[]
for plot in free:
    for kind in KINDS:
        f=figures(kind,0)
        cover,spend=pay({r:int(f[r]) for r in RES})
        r=collections.OrderedDict(labels); r['message']={'nom':kind,'emplacement':plot,'messageSuccess':NOMS[kind]+' construit.'}
        case={'when':{'nom':kind,'emplacement':str(plot)},'if':{'ville/%d/executer'%plot:0},'atLeast':cover,
              'changes':spend+[{'set':'ville/%d/emplacement'%plot,'to':kind},{'set':'ville/%d/emplacementniveau'%plot,'to':0},
                               {'set':'ville/%d/executer'%plot,'to':1},{'set':at(plot),'to':{'$document':'modeles/'+kind}}]
                       +[{'set':at(plot,r+'s'),'to':{'$document':'stocks/'+r}} for r in RES]
                       # The client shows it finished at once; the snapshot
                       # keeps its site for a while.
                       +[{'countdown':'ville/%d/TempsEncours'%plot,'seconds':DUREE,
                          'then':[{'set':'ville/%d/emplacementniveau'%plot,'to':1}]}],
              'reply':r}
        if not cc:
            case=dict({'comment':'A building on a free plot: its first level, for the price of level 0 (%s), raised at once; '
                       'it stands as a site for %d seconds. A plot already built, or stocks that do not cover the price, '
                       'answer the captions alone.'%('/'.join(f[r] for r in RES), DUREE)}, **case)
        cc.append(case)
r=collections.OrderedDict(labels); r['message']={}
choix_route={'path':'/batiments/choixbatiment','method':'POST','cases':cc,'reply':r}

# The granary on 47 is under construction when the run starts: four minutes,
# with its row in the running actions.
start=construction('silo',47,240,level_up('silo',47,True))

doc=collections.OrderedDict()
doc['comment']=('The building panels (written by scripts/demo_town_buildings.py from town.json). The figures of each plot are '
 'the document "batiments": the build menu raises any of its ten kinds on every free plot of the snapshot; the ring and the '
 'detail panel read each plot\'s figures by its kind; an upgrade is accepted when the stocks cover its price and no '
 'construction runs there, takes its price, and raises the level when its %d seconds are up, leaving a gift (document '
 '"cadeau", gift.json); an instant upgrade costs its diamonds. The royal chamber lacks resources and diamonds; a demolish is '
 'accepted, except the royal chamber\'s. The granary on 47 is under construction for four minutes from the start.'%DUREE)
doc['documents']=documents
doc['start']=start
doc['routes']=[choix_route, detail_route]

def compact(x): return json.dumps(x,ensure_ascii=False)
with open(root+'town_buildings.json','w') as f:
    f.write('{\n "comment": '+compact(doc['comment'])+',\n')
    f.write(' "documents": {\n  "batiments": {\n')
    f.write(',\n'.join('   %s: %s'%(compact(k),compact(v)) for k,v in documents['batiments'].items()))
    f.write('\n  },\n  "modeles": {\n')
    f.write(',\n'.join('   %s: %s'%(compact(k),compact(v)) for k,v in documents['modeles'].items()))
    f.write('\n  }\n },\n "start": [\n')
    f.write(',\n'.join('  '+compact(c) for c in start))
    f.write('\n ],\n "routes": [\n')
    for ri,route in enumerate(doc['routes']):
        f.write('  {\n   "path": %s,\n   "method": "POST",\n'%compact(route['path']))
        if 'comment' in route: f.write('   "comment": %s,\n'%compact(route['comment']))
        f.write('   "cases": [\n')
        f.write(',\n'.join('    '+compact(c) for c in route['cases']))
        f.write('\n   ],\n   "reply": '+compact(route['reply'])+'\n  }'+(',' if ri==0 else '')+'\n')
    f.write(' ]\n}\n')

# Description keys of every building kind.
info=json.load(open(root+'informations.json'), object_pairs_hook=collections.OrderedDict)
have={c['when']['nom'] for c in info['routes'][0]['cases']}
for k in NOMS:
    if k not in have:
        info['routes'][0]['cases'].append({'when':{'nom':k},'reply':{k:{'nom':NOMS[k],'description':DESC[k]}}})
with open(root+'informations.json','w') as f:
    json.dump(info,f,ensure_ascii=False,indent=2); f.write('\n')
